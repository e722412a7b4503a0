/*
 * Moves the camera once a frame in a fixed sequence: find the car, estimate its velocity, compute
 * the wanted spot, shorten it at obstacles, then smooth the position and aim. The placed_ flag
 * chooses between a jump and smoothed motion, and Snap() resets the state that the smoothing
 * carries from frame to frame.
 */
#include "platform/car_physics/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "platform/car_physics/VehicleController.h"

namespace CarPhysics {

// Looked up anew on each call, so with no target set the camera moves over to another car as soon
// as Current() changes.
engine::Transform* VehicleCamera::Followed() const {
    if (engine::Transform* t = target.get()) return t;
    if (VehicleController* car = VehicleController::Current()) return &car->transform();
    return nullptr;
}

engine::Vector3 VehicleCamera::Wanted(const engine::Transform& car, const engine::Vector3& velocity) const {
    engine::Vector3 back = car.forward();
    back.y = 0.0f;
    // Flattening the direction keeps hills from swinging the camera up or down. A car pointing
    // straight up or down has no usable heading, so world forward takes its place.
    back = back.sqrMagnitude() > 1e-6f ? back.normalized() : engine::Vector3::forward();
    const float kmh = velocity.magnitude() * 3.6f;
    // Uses total speed in any direction. With the defaults, 100 km/h gives 6.5 + 1.5 = 8 m.
    const float d = distance + speedDistance * kmh / 100.0f;
    return car.position() - back * d + engine::Vector3::up() * height;
}

void VehicleCamera::OnEnable() {
    // The jump itself waits for the next LateUpdate() that finds a car.
    placed_ = false;
}

void VehicleCamera::Snap() {
    engine::Transform* car = Followed();
    if (!car) return;
    const engine::Vector3 at = Wanted(*car, engine::Vector3::zero());
    transform().SetPosition(at);
    transform().LookAt(car->position() + engine::Vector3::up() * lookHeight);
    // Leftover smoothing speed would carry the camera away from its new place.
    velocity_ = engine::Vector3::zero();
    lastTarget_ = car->position();
    placed_ = true;
}

void VehicleCamera::LateUpdate() {
    engine::Transform* car = Followed();
    if (!car) return;
    if (!placed_) {
        Snap();
        return;
    }
    const float dt = engine::Time::deltaTime;
    engine::Vector3 velocity = engine::Vector3::zero();
    // Without a Rigidbody on the followed object, velocity comes from the movement since the last
    // frame; a zero dt leaves it at zero.
    if (auto* body = car->gameObject().GetComponent<engine::Rigidbody>())
        velocity = body->velocity();
    else if (dt > 0.0f)
        velocity = (car->position() - lastTarget_) * (1.0f / dt);
    lastTarget_ = car->position();

    const engine::Vector3 focus = car->position() + engine::Vector3::up() * lookHeight;
    engine::Vector3 wanted = Wanted(*car, velocity);
    // Keep the car in sight: a solid between the car and the wanted spot pulls the camera in front of it.
    const engine::Vector3 toCamera = wanted - focus;
    const float reach = toCamera.magnitude();
    engine::RaycastHit hit;
    // Hits on a Rigidbody are ignored, so the followed car does not block its own camera. A wall 4
    // m from the focus puts the camera at 3.7 m; the distance never drops below 0.5 m.
    if (reach > 0.1f &&
        engine::Physics::Raycast(focus, toCamera * (1.0f / reach), hit, reach, obstacleLayers,
                                 engine::QueryTriggerInteraction::Ignore) &&
        hit.rigidbody() == nullptr)
        wanted = focus + toCamera * (std::max(0.5f, hit.distance - 0.3f) / reach);

    const engine::Vector3 at =
        engine::Vector3::SmoothDamp(transform().position(), wanted, velocity_, positionLag, 1e4f, dt);
    engine::Vector3 ahead = velocity * lookAhead;
    // At 30 m/s the default 0.35 s would give 10.5 m, which is cut to 8 m.
    if (ahead.magnitude() > maxLookAhead) ahead = ahead.normalized() * maxLookAhead;
    transform().SetPosition(at);
    transform().LookAt(focus + ahead);
}

}  // namespace CarPhysics
