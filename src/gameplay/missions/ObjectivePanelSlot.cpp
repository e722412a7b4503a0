/*
 * Picks one of two heights from the visibility of two HUD hints and writes it only when it
 * differs, keeping the panel's x as it is.
 */
#include "gameplay/missions/ObjectivePanelSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hud/GameCanvas_Controller.h"

namespace MetroSandbox {

void ObjectivePanelSlot::LateUpdate() {
    const GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    auto* rect = GetComponent<engine::RectTransform>();
    if (!hud || !rect) return;
    auto shown = [](const engine::Ref<engine::GameObject>& hint) {
        return hint && hint->activeInHierarchy();
    };
    // The || binds tighter than the ?:, so either hint alone is enough.
    const float y = shown(hud->FightTutorial) || shown(hud->DestroyTutotial) ? belowHints : top;
    const engine::Vector2 at = rect->anchoredPosition();
    if (at.y != y) rect->SetAnchoredPosition({at.x, y});
}

}  // namespace MetroSandbox
