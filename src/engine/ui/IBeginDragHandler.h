#pragma once
// Receiver of pointer events: implement it on a Component (class X : public Component, public
// IBeginDragHandler). The event system calls OnBeginDrag when a pointer pressed over the object has moved
// past the event system's drag threshold. The event goes to the first object, from the one hit upwards
// through its parents, with an active and enabled component implementing this interface. Main thread only.

namespace engine {

class PointerEventData;

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
