#pragma once
// Receiver of pointer events: implement it on a Component (class X : public Component, public
// IPointerClickHandler). The event system calls OnPointerClick when a pointer goes down and up again
// over the same object without a drag handled by another object in between.
// The event goes to the first object, from the one hit upwards through its parents, with an active and
// enabled component implementing this interface. Main thread only.

namespace engine {

class PointerEventData;

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
