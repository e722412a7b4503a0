#pragma once
// Makes a damageable character show that it was hit: when its Human's Health drops, it flinches, and when
// Health reaches 0 it falls. With an Animator whose controller has the trigger "GetHit" (and "Die") on the
// same object or below, those triggers play the animated reactions; otherwise the model (`body`) is thrown
// back for a moment, and falls over backwards on death. Characters with their own reactions (enemies and
// civilians set their triggers themselves) do not need this component.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class Human;

class HitReaction : public engine::Component {
public:
    engine::Ref<Human> human;             // found on the object when not set
    engine::Ref<engine::Transform> body;  // the model tilted by the procedural reaction
    float flinchSeconds = 0.35f;
    float flinchAngle = 22.0f;  // degrees back

    void Start() override;
    void LateUpdate() override;

    int flinches() const { return flinches_; }
    bool fallen() const { return fallen_; }

private:
    engine::Ref<engine::Animator> animator_;
    bool hasGetHit_ = false;
    bool hasDie_ = false;
    int lastHealth_ = 0;
    int flinches_ = 0;
    bool fallen_ = false;
    float flinchLeft_ = 0.0f;
    float fall_ = 0.0f;  // 0 standing .. 1 lying
};

}  // namespace MetroSandbox
