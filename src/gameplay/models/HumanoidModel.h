#pragma once
// A person built from primitives on a humanoid skeleton: hips, spine, chest, neck and head; upper and lower
// arms with hands; upper and lower legs with feet. Bones carry the humanoid kinds of the same names (plus
// the jaw), rest with the limbs hanging straight down and the body facing +Z, and are animated from the
// "Humanoid" clip library (assets/animation/Humanoid.json) by the Animator on the object or an ancestor.
//
// The look (HumanoidLook) sets the height, build and colours: skin, shirt (long or short sleeves),
// trousers, shoes, hair and its style. HumanoidLook::Varied draws a civilian's or an enemy's look from a
// seed, so a crowd is many people rather than one copied.
//
// The model's origin is at its feet. Held things go under `rightHand` (HumanoidModel::Grip): a grip's +Z
// points out of the fist, at right angles to the forearm, as a bat or a pistol is held.

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Skeleton;
class Transform;
}  // namespace engine

namespace MetroSandbox {

struct HumanoidLook {
    enum class Hair { Short, Long, Bald, Cap };
    enum class Role { Civilian, Enemy, Player };

    float height = 1.8f;  // metres, feet to the top of the head
    float build = 1.0f;   // width of the shoulders and hips, 0.8 slim .. 1.3 broad
    engine::Color skin{0.87f, 0.68f, 0.55f, 1.0f};
    engine::Color shirt{0.2f, 0.45f, 0.85f, 1.0f};
    engine::Color trousers{0.2f, 0.22f, 0.3f, 1.0f};
    engine::Color shoes{0.12f, 0.1f, 0.09f, 1.0f};
    engine::Color hair{0.2f, 0.13f, 0.08f, 1.0f};
    engine::Color accent{0.85f, 0.2f, 0.15f, 1.0f};  // cap, belt
    Hair hairStyle = Hair::Short;
    bool longSleeves = false;

    // A look drawn from `seed`: heights 1.55 to 1.95 m, builds 0.85 to 1.25, skin tones, clothes of the
    // role's palette (enemies in dark clothes with red, civilians in any colours).
    static HumanoidLook Varied(std::uint32_t seed, Role role = Role::Civilian);
};

struct HumanoidParts {
    engine::GameObject* root = nullptr;  // the model's object (carries the Skeleton)
    engine::Skeleton* skeleton = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* rightHand = nullptr;
    engine::Transform* leftHand = nullptr;
    engine::Transform* leftFoot = nullptr;
    engine::Transform* rightFoot = nullptr;
    engine::Transform* grip = nullptr;  // under the right hand, for a held weapon
};

class HumanoidModel {
public:
    // Builds the model as a child "Model" of `parent`, its feet at the parent's origin.
    static HumanoidParts Build(engine::GameObject& parent, const HumanoidLook& look);
};

}  // namespace MetroSandbox
