#include "gameplay/hud/HudAutoHide.h"

#include "engine/core/GameObject.h"

namespace MetroSandbox {

void HudAutoHide::OnEnable() {
    // Switching the object off ends the routine, so only the latest showing counts.
    StartCoroutine(HideLater());
}

engine::Routine HudAutoHide::HideLater() {
    co_await engine::WaitForSeconds(seconds);
    gameObject().SetActive(false);
}

}  // namespace MetroSandbox
