/*
 * Moves a speed towards its target by a limited step, sums it into an angle and rebuilds the
 * part's rotation from its first-seen pose, so rounding does not pile up in the transform.
 */
#include "gameplay/models/Spinner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "gameplay/vehicles/RiddenVehicle.h"

namespace MetroSandbox {

void Spinner::Update() {
    engine::Transform* t = part ? part.get() : &transform();
    if (t == nullptr) return;
    if (!started_) {
        rest_ = t->localRotation();
        started_ = true;
    }
    const float dt = engine::Time::deltaTime;
    const RiddenVehicle* vehicle = poweredBy.get();
    const float target = (vehicle == nullptr || vehicle->isInUse) ? runningSpeed : idleSpeed;
    const float step = std::max(0.0f, acceleration) * dt;
    // The min and max prevent overshoot: at the defaults a 0.02 s frame adds 10.8, reaching 1080
    // after two seconds.
    speed_ = speed_ < target ? std::min(target, speed_ + step) : std::max(target, speed_ - step);
    if (speed_ == 0.0f) return;
    angle_ = std::fmod(angle_ + speed_ * dt, 360.0f);
    t->SetLocalRotation(rest_ * engine::Quaternion::AngleAxis(angle_, axis));
}

}  // namespace MetroSandbox
