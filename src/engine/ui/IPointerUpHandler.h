#pragma once
// Receiver of pointer events: implement it on a Component (class X : public Component, public
// IPointerUpHandler). The event system calls OnPointerUp when the pointer that went down over the object goes
// up, wherever it is then. The event goes to the first object, from the one hit upwards through its parents,
// with an active and enabled component implementing this interface. Main thread only.

namespace engine {

class PointerEventData;

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
