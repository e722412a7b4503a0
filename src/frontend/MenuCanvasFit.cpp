/*
 * Picks the canvas's scaling direction again after each frame's updates, so a resized window or
 * changed reference resolution is followed.
 */
#include "frontend/MenuCanvasFit.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

void MenuCanvasFit::Awake() {
    Fit();
}

void MenuCanvasFit::LateUpdate() {
    Fit();
}

void MenuCanvasFit::Fit() {
    auto* canvas = gameObject().GetComponent<engine::Canvas>();
    if (canvas == nullptr) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Vector2 ref = canvas->referenceResolution;
    if (!(w > 0.0f && h > 0.0f && ref.x > 0.0f && ref.y > 0.0f)) return;
    // 0 follows width, 1 height: 4:3 (1.33) against 16:9 (1.78) gives 0.
    canvas->matchWidthOrHeight = w / h < ref.x / ref.y ? 0.0f : 1.0f;
}
