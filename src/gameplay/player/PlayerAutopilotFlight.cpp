// PlayerAutopilot, flying: the flyTo and land steps, played on the keys a pilot presses (see the header).
//
// The helicopter: the throttle (Space and Shift) is kept where the lift gives the vertical acceleration that
// brings the helicopter to its height; it turns with A and D towards the point at a bounded yaw rate and
// flies on with W once high enough and facing the point, letting go early enough to drift to a stop there
// (it has no brake: its drag does the slowing). The airplane: its power slider (Space and Shift) is held at
// the speed asked for, S and W climb or dive towards the height (the airplane's pitch follows the key), A
// and D turn it towards the point.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/PlayerAutopilot.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/HelicopterController.h"

namespace MetroSandbox {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kRotateSpeed = 25.0f;  // m/s: the airplane rolls on until this before it pulls up

engine::GameObject* Flown() {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    return hud ? hud->CurrentPlayer.get() : nullptr;
}

// The helicopter's lift per kilogram at `throttle` and `height` (as HelicopterController's motor gives it).
float Lift(float throttle, float height) {
    const float effective = engine::Mathf::Clamp(throttle, 50.0f, 300.0f);
    return throttle * (1.0f - engine::Mathf::Clamp(height / effective, 0.0f, 1.0f));
}

// The least throttle whose lift is at least `wanted` at `height` (the lift grows with the throttle).
float ThrottleFor(float wanted, float height) {
    float lo = 0.0f, hi = HelicopterController::kMaxThrottle;
    if (Lift(hi, height) < wanted) return hi;
    for (int i = 0; i < 30; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (Lift(mid, height) < wanted ? lo : hi) = mid;
    }
    return hi;
}

// Degrees from the vehicle's heading to the point, positive to the right.
float Bearing(const engine::Transform& t, float dx, float dz) {
    const engine::Vector3 f = t.forward();
    return engine::Vector3::SignedAngle(engine::Vector3(f.x, 0.0f, f.z), engine::Vector3(dx, 0.0f, dz),
                                        engine::Vector3::up());
}

}  // namespace

engine::KeyCode PlayerAutopilot::ClimbKey() {
    const GameManager* manager = GameManager::Instance.get();
    return manager ? manager->Keycode_Jump : engine::KeyCode::Space;
}

engine::KeyCode PlayerAutopilot::DescendKey() {
    const GameManager* manager = GameManager::Instance.get();
    return manager ? manager->Keycode_Sprint : engine::KeyCode::LeftShift;
}

bool PlayerAutopilot::Fly(const Step& step) {
    engine::GameObject* vehicle = Flown();
    if (!vehicle) return false;
    const engine::KeyCode up = ClimbKey();
    const engine::KeyCode down = DescendKey();
    const engine::Transform& t = vehicle->transform();
    const engine::Vector3 p = t.position();
    const float dx = step.x - p.x, dz = step.z - p.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    const float bearing = Bearing(t, dx, dz);
    const float dt = engine::Time::deltaTime;
    const float yaw = t.eulerAngles().y;
    const float yawRate = hasLastYaw_ && dt > 0.0f ? engine::Mathf::DeltaAngle(lastYaw_, yaw) / dt : 0.0f;
    lastYaw_ = yaw;
    hasLastYaw_ = true;

    if (auto* heli = vehicle->GetComponent<HelicopterController>()) {
        engine::Rigidbody* body = heli->HelicopterModel.get();
        if (!body) return false;
        const engine::Vector3 v = body->velocity();
        // Height: a climb or descent rate towards it, and the throttle that accelerates to that rate.
        const float rate = engine::Mathf::Clamp(0.4f * (step.height - p.y), -4.0f, 6.0f);
        const float throttle = ThrottleFor(kGravity + 1.5f * (rate - v.y), p.y);
        SetKey(up, heli->currentThrottle < throttle - 1.0f);
        SetKey(down, heli->currentThrottle > throttle + 1.0f);
        // Heading: a yaw rate towards the point, kept with A and D.
        const float wantedRate = engine::Mathf::Clamp(bearing * 1.5f, -35.0f, 35.0f);
        SetKey(engine::KeyCode::D, yawRate < wantedRate - 4.0f);
        SetKey(engine::KeyCode::A, yawRate > wantedRate + 4.0f);
        // On once high enough and facing the point; let go where the drag stops it there.
        const engine::Vector3 flat(v.x, 0.0f, v.z);
        const float stopping = flat.magnitude() / std::max(0.1f, body->drag());
        const bool high = p.y > step.height - 15.0f;
        SetKey(engine::KeyCode::W,
               high && std::fabs(bearing) < 25.0f && distance > stopping + step.within * 0.5f);
        return distance <= step.within;
    }

    if (auto* plane = vehicle->GetComponent<AirplaneController>()) {
        engine::Rigidbody* body = plane->body.get();
        GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
        engine::Slider* power = hud ? hud->Slider_EnginePower.get() : nullptr;
        if (!body || !power) return false;
        const float speed = step.speed / 3.6f;
        SetKey(up, power->value() < speed - 1.0f);
        SetKey(down, power->value() > speed + 1.0f);
        const engine::Vector3 v = body->velocity();
        const bool rolling = plane->IsOnGround || p.y < plane->minYPos + 0.5f;
        const float rate = engine::Mathf::Clamp(0.3f * (step.height - p.y), -12.0f, 12.0f);
        const bool pitch = !(rolling && plane->Speed < kRotateSpeed);
        SetKey(engine::KeyCode::S, pitch && v.y < rate - 1.5f);
        SetKey(engine::KeyCode::W, pitch && !rolling && v.y > rate + 1.5f);
        SetKey(engine::KeyCode::D, bearing > 2.0f);
        SetKey(engine::KeyCode::A, bearing < -2.0f);
        return distance <= step.within;
    }
    return false;
}

bool PlayerAutopilot::Land(const Step& step) {
    engine::GameObject* vehicle = Flown();
    if (!vehicle) return false;
    const engine::KeyCode up = ClimbKey();
    const engine::KeyCode down = DescendKey();
    const engine::Transform& t = vehicle->transform();
    const engine::Vector3 p = t.position();

    if (auto* heli = vehicle->GetComponent<HelicopterController>()) {
        engine::Rigidbody* body = heli->HelicopterModel.get();
        if (!body) return false;
        SetKey(engine::KeyCode::W, false);
        SetKey(engine::KeyCode::A, false);
        SetKey(engine::KeyCode::D, false);
        if (heli->IsOnGround) {
            SetKey(up, false);
            SetKey(down, heli->currentThrottle > 0.0f);  // the engine idles before getting out
            return heli->currentThrottle <= 0.0f;
        }
        const float above = heli->heightAboveGround() >= 0.0f ? heli->heightAboveGround() : p.y;
        const float rate = -engine::Mathf::Clamp(0.4f * above, 1.0f, 4.0f);
        const float throttle = ThrottleFor(kGravity + 1.5f * (rate - body->velocity().y), p.y);
        SetKey(up, heli->currentThrottle < throttle - 1.0f);
        SetKey(down, heli->currentThrottle > throttle + 1.0f);
        return false;
    }

    if (auto* plane = vehicle->GetComponent<AirplaneController>()) {
        engine::Rigidbody* body = plane->body.get();
        GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
        engine::Slider* power = hud ? hud->Slider_EnginePower.get() : nullptr;
        if (!body || !power) return false;
        const bool onTheGround = plane->IsOnGround || p.y < plane->minYPos + 0.3f;
        const float speed = onTheGround ? 0.0f : step.speed / 3.6f;
        SetKey(up, power->value() < speed - 1.0f);
        SetKey(down, power->value() > speed + 1.0f);
        float bearing = 0.0f;
        if (step.hasPoint) bearing = Bearing(t, step.x - p.x, step.z - p.z);
        SetKey(engine::KeyCode::D, !onTheGround && bearing > 2.0f);
        SetKey(engine::KeyCode::A, !onTheGround && bearing < -2.0f);
        const float vy = body->velocity().y;
        SetKey(engine::KeyCode::W, !onTheGround && vy > -2.5f);
        SetKey(engine::KeyCode::S, !onTheGround && vy < -5.0f);
        return onTheGround && power->value() <= 0.0f && body->velocity().magnitude() < 0.5f;
    }
    return false;
}

void PlayerAutopilot::ReleaseFlying() {
    for (engine::KeyCode key :
         {engine::KeyCode::W, engine::KeyCode::S, engine::KeyCode::A, engine::KeyCode::D})
        device_->Release(key);
    device_->Release(ClimbKey());
    device_->Release(DescendKey());
    hasLastYaw_ = false;
}

}  // namespace MetroSandbox
