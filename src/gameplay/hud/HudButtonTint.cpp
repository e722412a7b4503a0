/*
 * Recolours one Image from the stored base colour, the pointer flags and the Selectable's
 * interactable state. The pointer handlers just set flags and call Refresh, which works from base_
 * rather than from the current colour, so repeated tints don't build up.
 */
#include "gameplay/hud/HudButtonTint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace MetroSandbox {

namespace {
// Channels are clamped after scaling: a red of 0.96 times 1.3 gives 1.248 and becomes 1.
engine::Color Scaled(const engine::Color& c, float k, float alpha = 1.0f) {
    auto clamp = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    return engine::Color(clamp(c.r * k), clamp(c.g * k), clamp(c.b * k), c.a * alpha);
}
}  // namespace

void HudButtonTint::Awake() {
    if (!target) target = GetComponent<engine::Image>();
    if (!selectable) selectable = GetComponent<engine::Selectable>();
    // A base set before Awake is kept, not replaced by the Image's colour.
    if (target && !hasBase_) SetBase(target->color);
}

void HudButtonTint::SetBase(const engine::Color& color) {
    base_ = color;
    hasBase_ = true;
    Refresh();
}

void HudButtonTint::OnEnable() {
    over_ = false;
    down_ = false;
    Refresh();
}

void HudButtonTint::OnDisable() {
    over_ = false;
    down_ = false;
}

// Not interactable wins over held, and held over hovered.
void HudButtonTint::Refresh() {
    if (!target || !hasBase_) return;
    if (selectable && !selectable->interactable) {
        target->color = Scaled(base_, 0.6f, 0.55f);
    } else if (down_) {
        target->color = Scaled(base_, 0.7f);
    } else if (over_) {
        target->color = Scaled(base_, 1.3f);
    } else {
        target->color = base_;
    }
}

void HudButtonTint::OnPointerEnter(engine::PointerEventData&) {
    over_ = true;
    Refresh();
}

void HudButtonTint::OnPointerExit(engine::PointerEventData&) {
    over_ = false;
    // Leaving also drops the held look, so sliding back on shows just the hover tint.
    down_ = false;
    Refresh();
}

void HudButtonTint::OnPointerDown(engine::PointerEventData&) {
    down_ = true;
    Refresh();
}

void HudButtonTint::OnPointerUp(engine::PointerEventData&) {
    down_ = false;
    Refresh();
}

}  // namespace MetroSandbox
