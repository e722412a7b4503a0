#pragma once
// A dinosaur of the roster built from primitives on a skeleton: hips, a horizontal spine and chest, neck,
// head with an opening jaw (and teeth), hind legs, small arms (two-legged) or front legs (four-legged),
// and a tail of four segments that sway. Bones carry the humanoid kinds where a body has them (the front
// legs play the arms) and "Tail1".."Tail4"; they are animated from the "Dinosaur" clip library (two legs)
// or "Quadruped" (four legs) by the Animator above.
//
// Sizes come from the roster's body: `height` the top of the back, `length` nose to hips, `width` across;
// the tail adds about as much again behind. Four-legged bodies get plates along the back and spikes at the
// tail's end. The growth scale is the scale of the object the model is built under (the character's body).
// The model's origin is at its feet, facing +Z.

#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Skeleton;
class Transform;
}  // namespace engine

namespace MetroSandbox {

struct DinosaurLook {
    float height = 1.1f;
    float length = 1.6f;
    float width = 0.45f;
    int legs = 2;
    engine::Color color{0.35f, 0.6f, 0.25f, 1.0f};
};

struct DinosaurParts {
    engine::GameObject* root = nullptr;
    engine::Skeleton* skeleton = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* jaw = nullptr;
    engine::Transform* leftFoot = nullptr;  // hind feet
    engine::Transform* rightFoot = nullptr;
    engine::Transform* leftFrontFoot = nullptr;  // four-legged bodies only
    engine::Transform* rightFrontFoot = nullptr;
    engine::Transform* grip = nullptr;  // where a held weapon goes: the right claw, or the jaw
};

class DinosaurModel {
public:
    static DinosaurParts Build(engine::GameObject& parent, const DinosaurLook& look);
};

}  // namespace MetroSandbox
