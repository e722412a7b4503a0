#pragma once
// Receiver of pointer events: implement it on a Component (class X : public Component, public
// IPointerExitHandler). The event system calls OnPointerExit when a pointer leaves the object and its
// children. It reaches every object, from the one hit upwards, that the pointer entered (or left), on each of
// its active and enabled components implementing this interface. Main thread only.

namespace engine {

class PointerEventData;

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine
