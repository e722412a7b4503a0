/*
 * Holds the process-wide physics settings and forwards scene queries to the active scene's
 * PhysicsWorld. The settings sit in one function-local object reached through S(), together with a
 * version number that tells worlds when the collision matrix may have changed. Each query looks up
 * the world through ActiveWorld() at the time of the call and answers false or an empty list when
 * there is none. Overloads taking a Ray unpack it and call the vector form.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {

struct Settings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::array<std::uint32_t, 32> collides;  // bit j of row i: layers i and j collide
    unsigned version = 0;
    // The array has no initializer of its own, so it is filled here; all 32 bits set in each row
    // means that every pair collides.
    Settings() { collides.fill(~0u); }
};

Settings& S() {
    static Settings s;
    return s;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

}  // namespace

Vector3 Physics::gravity() {
    return S().gravity;
}
void Physics::SetGravity(const Vector3& value) {
    S().gravity = value;
}
bool Physics::queriesHitTriggers() {
    return S().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    S().queriesHitTriggers = value;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Debug::LogError("Physics: IgnoreLayerCollision with a layer out of 0..31 (" + std::to_string(layer1) +
                        ", " + std::to_string(layer2) + ") ignored");
        return;
    }
    // Both rows are changed together to keep the matrix symmetric: ignoring layers 8 and 9 clears
    // bit 9 of row 8 and bit 8 of row 9. GetIgnoreLayerCollision relies on this and reads one row
    // only.
    auto& c = S().collides;
    if (ignore) {
        c[layer1] &= ~(1u << layer2);
        c[layer2] &= ~(1u << layer1);
    } else {
        c[layer1] |= 1u << layer2;
        c[layer2] |= 1u << layer1;
    }
    // Counts each accepted call, even one that leaves the matrix as it was. Gravity and the
    // trigger setting do not touch the version.
    ++S().version;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer counts as not ignored, which agrees with the full mask that
    // GetLayerCollisionMask returns for it.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (S().collides[layer1] & (1u << layer2)) == 0;
}

int Physics::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return AllLayers;
    return static_cast<int>(S().collides[layer]);
}

// The version must survive the reset and move on: from 4 it becomes 5, not 0. Falling back to 0
// could match a number a world has already seen and hide the change.
void Physics::ResetSettings() {
    unsigned v = S().version;
    S() = Settings();
    S().version = v + 1;
}

unsigned Physics::settingsVersion() {
    return S().version;
}

PhysicsWorld* Physics::ActiveWorld() {
    // Checked before the scene manager is asked, so that queries made without an engine end here.
    if (!Engine::Current()) return nullptr;
    return &SceneManager::GetActiveScene().Service<PhysicsWorld>();
}

// Passes a null hit pointer, as this form only reports whether something was hit.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ActiveWorld();
    // Without a world the call stops before the query, so hit keeps its earlier contents.
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin(), ray.direction(), hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    // The difference serves as the direction and its length as the limit: from (0, 0, 0) to (3, 4,
    // 0) the cast is limited to 5. Equal end points give a zero direction and a limit of 0.
    Vector3 d = end - start;
    return Raycast(start, d, hit, d.magnitude(), layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin(), radius, ray.direction(), hit, maxDistance, layerMask, triggers);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->CheckSphere(position, radius, layerMask, triggers);
}

// With the default mask this covers all 32 layers, including layer 2, which the casts and
// CheckSphere leave out by default.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapSphere(position, radius, layerMask, triggers) : std::vector<Collider*>{};
}

// Takes half extents, unlike the full edge lengths in a box collider's ShapeInfo: a box 2 wide is
// passed as 1.
std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapBox(center, halfExtents, orientation, layerMask, triggers)
             : std::vector<Collider*>{};
}

void Physics::SyncTransforms() {
    // Affects the active scene's world only, and does nothing when there is none.
    if (PhysicsWorld* w = ActiveWorld()) w->SyncTransforms();
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("Physics", &Physics::ResetSettings);

}  // namespace engine
