#pragma once
// BikeButtonsAssign: the six on-screen hold buttons of the bike controls (`Accelerator`, `Break`,
// `HandBreak`, `Left`, `Right`, `Wheelie`), where the bikes' input reads them under the mobile scheme. It
// sits on the HUD's bike control group; the first live one is published as `Instance` on creation (a
// destroyed instance counts as absent). AddTo() puts one on a group and takes the buttons from the group's
// children of those names. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class HudHoldButton;

class BikeButtonsAssign : public engine::Component {
public:
    static engine::Ref<BikeButtonsAssign> Instance;

    engine::Ref<HudHoldButton> Accelerator, Break, HandBreak, Left, Right, Wheelie;

    void Awake() override;

    static BikeButtonsAssign* AddTo(engine::GameObject& group);
    // Whether `button` is held (false when it is missing or hidden).
    static bool Held(const engine::Ref<HudHoldButton>& button);
};

}  // namespace MetroSandbox
