#pragma once
// Receiver of pointer events: implement it on a Component (class X : public Component, public
// IScrollHandler). The event system calls OnScroll when the mouse wheel turns over the object (see
// PointerEventData::scrollDelta). The event goes to the first object, from the one hit upwards through its
// parents, with an active and enabled component implementing this interface. Main thread only.

namespace engine {

class PointerEventData;

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
