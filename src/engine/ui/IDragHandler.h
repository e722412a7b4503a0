#pragma once
// Receiver of pointer events: implement it on a Component (class X : public Component, public
// IDragHandler). The event system calls OnDrag when a dragging pointer moves (once per frame in which it
// moved). The event goes to the first object, from the one hit upwards through its parents, with an active
// and enabled component implementing this interface. Main thread only.

namespace engine {

class PointerEventData;

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
