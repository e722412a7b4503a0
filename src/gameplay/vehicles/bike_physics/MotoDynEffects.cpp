// MotoDynController: the engine's pitch and volume, wheel slip, skid marks, tire smoke and the skid sound.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/vehicles/bike_physics/BikeReport.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"
#include "gameplay/vehicles/bike_physics/SkidmarkController.h"

namespace MotoDyn {

using engine::Mathf;
using engine::Vector3;

// Turns the ride's state into engine pitch and volume, skid marks, smoke and skid sound. Both
// methods run near the end of Update, after the wheel contacts of the frame are known. UpdateSlip
// relies on Update having checked the body and wheel mounts, while each sound or effect that is
// absent is skipped. The slip values it works out drive the marks, the smoke and the skid sound
// alike.
void MotoDynController::UpdateEngineSound(float dt) {
    engine::AudioSource* engineSound = bikeAudio.engineSound.get();
    if (!engineSound) return;
    const float speed = localBikeVelocity_.magnitude();
    const int gears = static_cast<int>(gearSpeeds.size());
    float limit = bikeSettings.maxSpeed;
    // The gear number itself is the index, so the top gear would fall past the end and takes
    // maxSpeed instead. With the default list, gear 1 reads 80, and 40 m/s gives a ratio of 0.5.
    if (gears > 0 && currentGear != gears)
        limit =
            static_cast<float>(gearSpeeds[static_cast<std::size_t>(std::clamp(currentGear, 0, gears - 1))]);
    const float ratio = limit > 0.0f ? Mathf::Clamp(speed / limit, 0.0f, 1.0f) : 0.0f;
    const BikeAudio& a = bikeAudio;
    // In the air the pitch holds its last value.
    if (bikeIsGrounded_) {
        float pitch = engineSound->pitch();
        if (bikeInput.Accelerate > 0.0f && speed < 5.0f && (isDoingBurnout_ || bikeInput.HandBrake > 0.0f)) {
            // Revving against the brake: up to the limiter, which cuts back a little each time it is hit.
            pitch = Mathf::MoveTowards(pitch, a.maxPitch, dt);
            // With a maximum of 2.0, a pitch of 1.96 drops to 1.76 and climbs again at 1 per
            // second, a flutter of about five cuts a second.
            if (std::fabs(a.maxPitch - pitch) < 0.05f) pitch -= 0.2f;
        } else {
            pitch = Mathf::MoveTowards(pitch, a.minPitch + (a.maxPitch - a.minPitch) * ratio, 3.0f * dt);
        }
        engineSound->SetPitch(pitch);
    }
    const bool pedal = bikeInput.Accelerate > 0.0f || bikeInput.Reverse > 0.0f;
    // The step counts per frame: from 0.5 to full volume takes 50 frames.
    engineSound->SetVolume(Mathf::MoveTowards(engineSound->volume(), pedal ? 1.0f : 0.5f, 0.01f));
}

void MotoDynController::UpdateSlip() {
    const BikeReferences& r = bikeReferences;
    engine::Rigidbody& rb = *r.BikeRb;
    // Along the wheels: both slide under the brake, the rear under the hand brake or in a burnout.
    if (isApplyingBrake_) {
        frontSlipForward_ = 1.0f;
        rearSlipForward_ = 1.0f;
    } else if (isApplyingHandBrake_) {
        frontSlipForward_ = 0.0f;
        rearSlipForward_ = 1.0f;
    } else {
        frontSlipForward_ = 0.0f;
        rearSlipForward_ = isDoingBurnout_ ? 1.0f : 0.0f;
    }
    auto side = [&](const engine::Transform& mount) {
        // Projecting onto the bike's ground plane keeps suspension bounce out of the side slip.
        const Vector3 across = Vector3::ProjectOnPlane(mount.right(), projectedBikeUp_).normalized();
        // The velocity at the mount includes the body's turning, so front and rear can slip
        // differently.
        const float v = Vector3::Dot(rb.GetPointVelocity(mount.position()), across);
        return std::fabs(v) < 0.01f ? 0.0f : v / bikeSettings.maxSpeed;
    };
    frontSideSlip_ = side(*r.FrontWheelParent);
    rearSideSlip_ = side(*r.RearWheelParent);
    const bool moving = localBikeVelocity_.magnitude() >= 1.0f;
    frontTotalSlip_ = moving ? std::fabs((frontSlipForward_ + frontSideSlip_) * 0.5f) : 0.0f;
    // A burnout spins the rear wheel while the bike stands, so it counts below 1 m/s too.
    rearTotalSlip_ = moving || isDoingBurnout_ ? std::fabs((rearSlipForward_ + rearSideSlip_) * 0.5f) : 0.0f;
    if (!bikeIsGrounded_) {
        frontTotalSlip_ = 0.0f;
        rearTotalSlip_ = 0.0f;
    }

    if (SkidmarkController* skid = skidmarks_.get()) {
        auto mark = [&](const Wheel& wheel, float slip, int& index) {
            const int was = index;
            // The returned index goes into the next call; leaving the ground resets it, so nothing
            // carries over a jump.
            index = wheel.grounded ? skid->AddSkidMark(wheel.hit.point, wheel.normal, slip, index) : -1;
            if (index != -1 && index != was) BikeReport::RecordSkidMark();
        };
        mark(front_, frontTotalSlip_, frontSkidIndex_);
        mark(rear_, rearTotalSlip_, rearSkidIndex_);
    }
    if (engine::ParticleSystem* smoke = tireSmoke_.get()) {
        // A locked rear wheel running straight gives (1 + 0) * 0.5 = 0.5, just short of smoking;
        // side slip of the same sign takes it over.
        const bool smoking = rearTotalSlip_ > 0.5f;
        if (smoking && !smoke->isPlaying())
            smoke->Play();
        else if (!smoking && smoke->isPlaying())
            smoke->Stop();
    }
    if (engine::AudioSource* skidSound = bikeAudio.SkidSound.get()) {
        const float loudest = std::max(frontTotalSlip_, rearTotalSlip_);
        skidSound->SetVolume(loudest);
        skidSound->mute = loudest < 0.1f;
    }
}

}  // namespace MotoDyn
