#include "gameplay/vehicles/ExitSpot.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace MetroSandbox {

namespace {

using engine::Vector3;

bool Within(const engine::GameObject* root, const engine::GameObject& object) {
    return root && object.transform().IsChildOf(root->transform());
}

bool Ignored(const engine::Collider& c, const engine::GameObject* vehicle, const engine::GameObject* player) {
    if (c.isTrigger()) return true;
    const engine::GameObject& object = c.gameObject();
    if (Within(vehicle, object) || Within(player, object)) return true;
    if (const engine::Rigidbody* body = c.attachedRigidbody())
        return Within(vehicle, body->gameObject()) || Within(player, body->gameObject());
    return false;
}

}  // namespace

bool ExitSpot::IsFree(const Vector3& feet, const engine::GameObject* vehicle,
                      const engine::GameObject* player, Vector3* standing) {
    if (!std::isfinite(feet.x) || !std::isfinite(feet.y) || !std::isfinite(feet.z)) return false;
    // Ground: the first solid below a point a little above the feet (a kerb or a step is stood on).
    const Vector3 from = feet + Vector3(0.0f, 0.6f, 0.0f);
    Vector3 ground = feet;
    bool grounded = false;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, Vector3::down(), 0.6f + kGroundReach, engine::Physics::AllLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
        if (!hit.collider || Ignored(*hit.collider, vehicle, player)) continue;
        if (!grounded || hit.point.y > ground.y) ground = Vector3(feet.x, hit.point.y, feet.z);
        grounded = true;
    }
    if (!grounded) {
        // Water to swim in holds a player as ground does (a car sunk in a river gives the player back there):
        // water at the feet or up to a metre below them (a boat's side above the surface).
        for (engine::Collider* c : engine::Physics::OverlapSphere(feet + Vector3(0.0f, -0.6f, 0.0f), 0.7f,
                                                                  engine::Physics::AllLayers,
                                                                  engine::QueryTriggerInteraction::Collide))
            if (c && c->isTrigger() && c->gameObject().CompareTag("Water")) {
                if (standing) *standing = feet;
                return true;
            }
        return false;
    }
    // The capsule as a box a little inside it, lifted off the ground by a skin so the floor does not count.
    const Vector3 half(kRadius * 0.85f, (kHeight - 0.1f) * 0.5f, kRadius * 0.85f);
    const Vector3 centre = ground + Vector3(0.0f, 0.1f + half.y, 0.0f);
    for (engine::Collider* c :
         engine::Physics::OverlapBox(centre, half, engine::Quaternion::identity(), engine::Physics::AllLayers,
                                     engine::QueryTriggerInteraction::Ignore))
        if (c && !Ignored(*c, vehicle, player)) return false;
    if (standing) *standing = ground;
    return true;
}

Vector3 ExitSpot::Find(const Vector3& wanted, const engine::GameObject* vehicle,
                       const engine::GameObject* player) {
    Vector3 standing;
    if (IsFree(wanted, vehicle, player, &standing)) return standing;
    const Vector3 around[2] = {wanted, vehicle ? vehicle->transform().position() : wanted};
    for (const Vector3& centre : around) {
        for (float radius = 1.0f; radius <= 6.0f; radius += 1.0f) {
            for (int i = 0; i < 12; ++i) {
                const float angle = static_cast<float>(i) * 30.0f;
                const Vector3 offset =
                    engine::Quaternion::Euler(0.0f, angle, 0.0f) * Vector3(0.0f, 0.0f, radius);
                const Vector3 spot(centre.x + offset.x, wanted.y, centre.z + offset.z);
                if (IsFree(spot, vehicle, player, &standing)) return standing;
            }
        }
    }
    engine::Debug::LogWarning(fmt::format(
        "ExitSpot: no free ground near ({:.1f}, {:.1f}, {:.1f}); the player stands at the exit point",
        wanted.x, wanted.y, wanted.z));
    return wanted;
}

}  // namespace MetroSandbox
