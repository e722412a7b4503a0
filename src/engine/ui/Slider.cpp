/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle. Code and
 * pointer input both end in Set, which clamps, stores, redraws and then notifies. Pointer input
 * first turns a screen position into a fraction of the drag area, then into a value through
 * SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Slider::Start() {
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // The limits may be given in either order, but std::clamp requires lo <= hi, so they are
    // sorted first.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    float v = std::clamp(value, lo, hi);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        Debug::LogWarning("Slider '" + gameObject().name + "': refused a value that is not a number");
        return;
    }
    const float v = ClampValue(value);
    // The comparison uses the clamped value: with a range of 0..1 and the value at 1, setting 5
    // changes nothing and notifies nobody.
    if (v == value_) return;
    value_ = v;
    // The visuals are brought up to date before the listeners run, so a listener finds the slider
    // already showing the new value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    if (std::isnan(value)) return;
    minValue_ = value;
    Set(value_, true);
    // Set returns early when the value itself is unchanged, yet its fraction of the range has
    // moved, so the visuals are refreshed here as well.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (std::isnan(value)) return;
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    SetValue(Mathf::Lerp(minValue_, maxValue_, fraction));
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis =
        (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 min = fill->anchorMin();
        Vector2 max = fill->anchorMax();
        // A reversed direction measures from the far edge: at n = 0.25 the fill spans 0.75..1 and
        // the handle sits at 0.75. The anchors of the other axis keep their values.
        min[axis] = reversed ? 1.0f - n : 0.0f;
        max[axis] = reversed ? 1.0f : n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 min = handle->anchorMin();
        Vector2 max = handle->anchorMax();
        min[axis] = max[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    if (RectTransform* fill = fillRect.get()) area = fill->parentRectTransform();
    if (!area) {
        if (RectTransform* handle = handleRect.get()) area = handle->parentRectTransform();
    }
    if (!area) area = rectTransform();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  eventData.pressEventCamera, local)) {
        return;
    }
    const Rect r = area->rect();
    const int axis =
        (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    const float size = axis == 0 ? r.width : r.height;
    // Avoids dividing by a zero size; the negated test also rejects a size that is not a number.
    if (!(std::fabs(size) > 0.0f)) return;
    // The local point is relative to the pivot, so the rectangle's lower edge is subtracted first:
    // with width 200, xMin -100 and x = 50 the fraction is 150 / 200 = 0.75, or 0.25 after the
    // flip for RightToLeft.
    float fraction = Mathf::Clamp01((local[axis] - (axis == 0 ? r.xMin() : r.yMin())) / size);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        fraction = 1.0f - fraction;
    SetNormalizedValue(fraction);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Tested again on each drag event, so a slider that stops being interactable in mid-drag stops
    // following the pointer.
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateFromPointer(eventData);
}

}  // namespace engine
