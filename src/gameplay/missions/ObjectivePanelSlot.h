#pragma once
// ObjectivePanelSlot: keeps the objective panel clear of the HUD's tutorial hints, which take the same place
// under the player's card while one shows: the panel moves down below the hint and back up when it goes.
// On the panel's object; checked after every update. Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class ObjectivePanelSlot : public engine::Component {
public:
    float top = -124.0f;         // the panel's anchored height with no hint up (canvas units)
    float belowHints = -306.0f;  // while a hint shows

    void LateUpdate() override;
};

}  // namespace MetroSandbox
