#pragma once
// Slider: a value between minValue and maxValue, set by code or by pressing and dragging along the slider.
//
// The value is always kept within [minValue, maxValue] (the two taken in either order) and, with
// wholeNumbers, rounded to a whole number (halves to even). SetValue notifies onValueChanged with the new
// value when the value actually changes; SetValueWithoutNotify does not. Changing minValue, maxValue or
// wholeNumbers re-clamps the value, notifying when that changes it. A value that is not a number is refused
// (logged) and the value stays.
//
// Pointer input (while interactable, left button or finger): the pointer's position along the slider's
// direction inside the drag area (the parent rectangle of fillRect, else of handleRect, else the slider's
// own) sets the normalised value. The fill and the handle follow the value through their anchors: the fill
// spans from the start of the direction to the value, the handle sits at the value. Main thread only.

#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    UIEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    void Start() override;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& eventData);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
