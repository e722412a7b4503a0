/*
 * Folds press, release, exit and disable into one flag; Set ignores repeats, so lifting after
 * sliding off runs onUp just once.
 */
#include "gameplay/hud/HudHoldButton.h"

namespace MetroSandbox {

void HudHoldButton::Set(bool down) {
    if (down == pressed_) return;
    // Stored before the events run, so listeners already read the new state.
    pressed_ = down;
    if (down)
        onDown.Invoke();
    else
        onUp.Invoke();
}

void HudHoldButton::OnDisable() {
    Set(false);
}

void HudHoldButton::OnPointerDown(engine::PointerEventData&) {
    Set(true);
}

void HudHoldButton::OnPointerUp(engine::PointerEventData&) {
    Set(false);
}

void HudHoldButton::OnPointerExit(engine::PointerEventData&) {
    Set(false);
}

}  // namespace MetroSandbox
