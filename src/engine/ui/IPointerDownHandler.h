#pragma once
// Receiver of pointer events: implement it on a Component (class X : public Component, public
// IPointerDownHandler). The event system calls OnPointerDown when a pointer (mouse button or finger) goes
// down over the object. The event goes to the first object, from the one hit upwards through its parents,
// with an active and enabled component implementing this interface. Main thread only.

namespace engine {

class PointerEventData;

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
