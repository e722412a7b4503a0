#pragma once
// HudAutoHide: switches its object off `seconds` of game time after it was switched on (a short notice or
// effect that other code only shows, like the growth effect when the player eats meat). Showing it again
// restarts the time. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace MetroSandbox {

class HudAutoHide : public engine::Component {
public:
    float seconds = 1.5f;

    void OnEnable() override;

private:
    engine::Routine HideLater();
};

}  // namespace MetroSandbox
