/*
 * Recomputes the image's colour every frame from normal, the widget's state and the hover flag set
 * by the pointer events.
 */
#include "frontend/MenuButtonTint.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

void MenuButtonTint::Update() {
    engine::Image* image = target.get();
    if (image == nullptr) return;
    const engine::Selectable* w = widget.get();
    const bool usable = w == nullptr || w->IsInteractable();
    // Disabled wins over hover. Starting from normal keeps factors from compounding; 0.9 * 1.2 is
    // capped at 1.
    const float f = !usable ? disabledFactor : (hovered_ ? hoverFactor : 1.0f);
    image->color.r = std::min(1.0f, normal.r * f);
    image->color.g = std::min(1.0f, normal.g * f);
    image->color.b = std::min(1.0f, normal.b * f);
}

void MenuButtonTint::OnDisable() {
    hovered_ = false;
}

void MenuButtonTint::OnPointerEnter(engine::PointerEventData&) {
    hovered_ = true;
}

void MenuButtonTint::OnPointerExit(engine::PointerEventData&) {
    hovered_ = false;
}
