#pragma once
// MeatScript: a piece of meat in the world (tag "Meat") that makes the player's character grow. It turns at
// rotationSpeed degrees per second. Get() eats it at once when isGainable, otherwise after a completed
// rewarded video ("Meat_Env_RV"; a video not completed leaves the meat to ask again at the next touch): the
// player grows (HeroController::IncreaseScaleByMeat), is healed to full, the coin sound plays, the HUD's meat
// effect shows and the meat is removed. A piece is eaten once: a second touch or a second completed video
// does nothing, and a video that completes after the meat is gone feeds nothing (the request holds it by a
// weak handle). Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class MeatScript : public engine::Component {
public:
    bool isGainable = true;
    float rotationSpeed = 75.0f;

    void Update() override;
    void Get();

    bool eaten() const { return eaten_; }

private:
    void Eat();
    bool eaten_ = false;
};

}  // namespace MetroSandbox
