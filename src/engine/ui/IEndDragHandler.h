#pragma once
// Receiver of pointer events: implement it on a Component (class X : public Component, public
// IEndDragHandler). The event system calls OnEndDrag when a dragging pointer goes up.
// The event goes to the first object, from the one hit upwards through its parents, with an active and
// enabled component implementing this interface. Main thread only.

namespace engine {

class PointerEventData;

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
