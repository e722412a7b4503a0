#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
class Scene;

// The physics of one scene: Scene::Service<PhysicsWorld>() creates it on first use and destroys it with the
// scene. Colliders, bodies, controllers and wheels register themselves while they are active and enabled.
// The physics engine system (PhysicsSystem) calls Step once per fixed step; nothing else advances it, and
// one step is exactly one solver step (no internal substeps), so the same inputs give the same run.
//
// A step: poses set on Transforms by game code are taken over (teleports, kinematic moves, moved static
// colliders), wheels apply their suspension and tyre forces, bodies integrate (Rigidbody.h), contacts are
// solved, body poses are written back to the Transforms, then contact and trigger callbacks are delivered:
// enter, stay and exit, once per collider pair and step, to every component of each collider's object and of
// its body's object (disabled components included). Callbacks may create and destroy objects: new colliders
// join at the next step or query.
//
// Queries see the world as of the last step plus colliders added since (moved Transforms are taken over at
// the next step; call SyncTransforms to take them over now). Layer masks are bit masks of GameObject::layer.
// A ray ignores a collider whose volume contains the ray's origin; mesh colliders are hit from their front
// faces only. Main thread only.
class PhysicsWorld {
public:
    // A world of `scene` (as Scene::Service makes it); also makes sure the running Engine steps physics.
    explicit PhysicsWorld(Scene& scene);
    // A world of no scene, stepped only by its owner (tools and benchmarks).
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float dt);
    void SyncTransforms();

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    // Every hit along the ray, nearest first (one per collider).
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    // Sweeps a sphere; colliders the sphere already overlaps at the origin are not reported.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    bool CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                      const Quaternion& orientation, int layerMask,
                                      QueryTriggerInteraction triggers);

    // Outlines of every collider in the world as line segments (world space), for a debug overlay.
    using DebugLine = std::function<void(const Vector3& from, const Vector3& to, const Color& color)>;
    void DebugDraw(const DebugLine& line);

    // Counts, for tests and the benchmark.
    int colliderCount() const;
    int bodyCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
