#pragma once
// MeatScript: a piece of meat in the world (tag "Meat") that makes the player's character grow. It turns at
// rotationSpeed degrees per second. Get() eats it at once when isGainable, otherwise after a completed
// rewarded video ("Meat_Env_RV"; a video not completed leaves the meat to ask again at the next touch): the
// player grows (HeroController::IncreaseScaleByMeat), is healed to full, the coin sound plays, the HUD's meat
// effect shows and the meat is removed. Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class MeatScript : public engine::Component {
public:
    bool isGainable = true;
    float rotationSpeed = 75.0f;

    void Update() override;
    void Get();

private:
    void Eat();
};

}  // namespace MetroSandbox
