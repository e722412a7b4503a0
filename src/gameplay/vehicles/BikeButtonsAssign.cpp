/*
 * Collects the hold buttons of a HUD group by object name and answers whether one of them is
 * pressed. AddTo creates the component and fills its references through FindButton. A name without
 * a match leaves a null reference, which Held then reads as not pressed.
 */
#include "gameplay/vehicles/BikeButtonsAssign.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/hud/HudHoldButton.h"

namespace MetroSandbox {

engine::Ref<BikeButtonsAssign> BikeButtonsAssign::Instance;

namespace {

// The first descendant of `root` called `name` that carries a hold button.
HudHoldButton* FindButton(engine::Transform& root, const char* name) {
    for (auto* button : root.gameObject().GetComponentsInChildren<HudHoldButton>(true))
        if (button->gameObject().name == name) return button;
    return nullptr;
}

}  // namespace

void BikeButtonsAssign::Awake() {
    if (!Instance) Instance = this;
}

BikeButtonsAssign* BikeButtonsAssign::AddTo(engine::GameObject& group) {
    auto* assign = group.AddComponent<BikeButtonsAssign>();
    engine::Transform& root = group.transform();
    assign->Accelerator = FindButton(root, "Accelerator");
    assign->Break = FindButton(root, "Break");
    assign->HandBreak = FindButton(root, "HandBreak");
    assign->Left = FindButton(root, "Left");
    assign->Right = FindButton(root, "Right");
    assign->Wheelie = FindButton(root, "Wheelie");
    return assign;
}

bool BikeButtonsAssign::Held(const engine::Ref<HudHoldButton>& button) {
    const HudHoldButton* b = button.get();
    // The hierarchy check comes before pressed(), so a button on a hidden panel counts as released
    // whatever press state it still carries.
    return b && b->gameObject().activeInHierarchy() && b->pressed();
}

}  // namespace MetroSandbox
