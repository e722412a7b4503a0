#pragma once
// Receiver of pointer events: implement it on a Component (class X : public Component, public
// IPointerEnterHandler). The event system calls OnPointerEnter when a pointer comes over the object or one of
// its children. It reaches every object, from the one hit upwards, that the pointer entered (or left), on
// each of its active and enabled components implementing this interface. Main thread only.

namespace engine {

class PointerEventData;

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace engine
