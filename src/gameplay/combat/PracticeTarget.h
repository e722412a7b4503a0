#pragma once
// PracticeTarget: a person to shoot at on a range: a Human with `health` on an object tagged "Enemy", its
// body a solid capsule (0.3 m across the shoulders' half, 1.8 m tall) standing at `feet`, drawn as a figure
// in a target's colours that flinches when hit and falls when beaten (HitReaction). Used by the Playground's
// range and the city's practice targets. Main thread only.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace MetroSandbox {

class Human;

class PracticeTarget {
public:
    static Human* Build(engine::Scene& scene, engine::GameObject* parent, std::string name,
                        const engine::Vector3& feet, float yaw, int health, const engine::Color& shirt);
};

}  // namespace MetroSandbox
