#pragma once
// RagdollBuilder: the ragdolls of a bike crash. A rider's ragdoll is its body (RiderModel) with a rigid body
// and collider on each of the fifteen limb parts its skeleton has (hips, chest, head, upper and lower legs,
// feet, upper and lower arms, hands), each joined to the nearest part above it by a joint that bends as that
// joint of a body does (knees and elbows as hinges). The parts' bones sit directly under the ragdoll's model
// object so that each moves with its own body; bones without a body (the spine, the neck, a tail) stay with
// the part they hang from. A bike's ragdoll is the drawn bike on one box-shaped body.
//
// Ragdolls are on their own layer ("Ragdoll"), which does not collide with itself: a ragdoll's parts and the
// bike's wreck never push each other apart. The ridden bike is on the "Bike" layer, which its wheels' rays
// leave out. Main thread only.

#include <memory>

#include "engine/core/Prefab.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Skeleton;
}  // namespace engine

namespace MetroSandbox {
struct CharacterRoster;
}

namespace MotoDyn {

class RagdollBuilder {
public:
    static constexpr int kRagdollLayer = 11;
    static constexpr int kBikeLayer = 12;

    // Names the two layers and keeps ragdolls from colliding with each other (idempotent).
    static void ConfigureLayers();
    // Makes the model under `root` (on `skeleton`) a ragdoll of `mass` kilograms: bodies, colliders and
    // joints, RagdollReference and RiderRagdoll on `root`. Returns the number of bodies.
    static int MakeRagdoll(engine::GameObject& root, engine::Skeleton& skeleton, float mass = 70.0f);
    // The rider's ragdoll: the body of the selected character ("SelectedCharacter"; the first when the
    // stored one is not in the roster), made when the template is used.
    static engine::Prefab RiderRagdollPrefab(std::shared_ptr<const MetroSandbox::CharacterRoster> roster);
    static engine::Prefab BikeRagdollPrefab(const engine::Color& paint);
};

}  // namespace MotoDyn
