#pragma once
// CurvedScrollInput: the drag surface of a CurvedVerticalScroll2D. Every drag over it (or over the list's
// entries below it) moves the list by the pointer's vertical motion, converted from screen pixels to the
// canvas's units so the list follows the finger; the end of a drag snaps the nearest entry to the centre.
// A turn of the mouse wheel snaps the next entry (wheel away from the user: the entry above) to the centre.
// `onSnap` (optional) hears the entry a drag or a wheel turn snapped to. Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IScrollHandler.h"

class CurvedVerticalScroll2D;

class CurvedScrollInput : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler,
                          public engine::IScrollHandler {
public:
    engine::Ref<CurvedVerticalScroll2D> scroll;
    std::function<void(int index)> onSnap;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;

private:
    float PixelsPerUnit() const;
};
