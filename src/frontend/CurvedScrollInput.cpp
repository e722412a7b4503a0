/*
 * Translates drag and wheel events into calls on the scroll list, and reports the chosen entry
 * through onSnap. The list does the moving and animating itself.
 */
#include "frontend/CurvedScrollInput.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "frontend/CurvedVerticalScroll2D.h"

// Uses the nearest canvas at or above this object and its root's scale; without a canvas or a
// positive scale it returns 1, so the division in OnDrag is valid. At scale 2, a 30 pixel drag
// moves the list 15 units.
float CurvedScrollInput::PixelsPerUnit() const {
    for (const engine::Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) {
            const float scale = canvas->rootCanvas()->EffectiveScaleFactor();
            return scale > 0.0f ? scale : 1.0f;
        }
    }
    return 1.0f;
}

void CurvedScrollInput::OnBeginDrag(engine::PointerEventData&) {}

void CurvedScrollInput::OnDrag(engine::PointerEventData& eventData) {
    if (CurvedVerticalScroll2D* list = scroll.get())
        list->OnExternalDrag(eventData.delta.y / PixelsPerUnit());
}

void CurvedScrollInput::OnEndDrag(engine::PointerEventData&) {
    CurvedVerticalScroll2D* list = scroll.get();
    if (list == nullptr) return;
    list->SnapToClosest();
    // Snapping has set only the target so far, not the offset, so ClosestIndex still names the
    // entry just chosen.
    if (onSnap && !list->items.empty()) onSnap(list->ClosestIndex());
}

void CurvedScrollInput::OnScroll(engine::PointerEventData& eventData) {
    CurvedVerticalScroll2D* list = scroll.get();
    if (list == nullptr || list->items.empty() || eventData.scrollDelta.y == 0.0f) return;
    const int last = static_cast<int>(list->items.size()) - 1;
    const int next = std::clamp(list->ClosestIndex() + (eventData.scrollDelta.y > 0.0f ? 1 : -1), 0, last);
    list->SnapToIndex(next);
    if (onSnap) onSnap(next);
}
