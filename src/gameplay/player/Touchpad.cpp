/*
 * Turns finger drags into the two look values. OnPointerDown and OnDrag write the values and stamp
 * the frame; Update runs with or without events and uses that stamp and the press flag to decide
 * when the values are stale or should fade.
 */
#include "gameplay/player/Touchpad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace MetroSandbox {

engine::Ref<Touchpad> Touchpad::Instance;

void Touchpad::Awake() {
    Instance = this;
}

void Touchpad::OnPointerDown(engine::PointerEventData& eventData) {
    isCurrentlyTweaking_ = true;
    // Counting the press as a drag refreshes the frame stamp; with an old stamp Update would take
    // the new touch for a resting finger.
    OnDrag(eventData);
}

void Touchpad::OnDrag(engine::PointerEventData& eventData) {
    if (eventData.pressEventCamera) CurrentEventCamera = eventData.pressEventCamera;
    const float dt = engine::Time::deltaTime;
    if (HasAxis(ControlMoveAxis, ControlMovementDirection::Horizontal))
        HorizontalValue = eventData.delta.x * dt;
    if (HasAxis(ControlMoveAxis, ControlMovementDirection::Vertical)) VerticalValue = eventData.delta.y * dt;
    lastDragFrameNumber_ = engine::Time::frameCount;
}

void Touchpad::OnPointerUp(engine::PointerEventData&) {
    isCurrentlyTweaking_ = false;
    if (!PreserveInertia) HorizontalValue = VerticalValue = 0.0f;
}

void Touchpad::Update() {
    // A drag on frame 100 still counts on frame 102 and is zeroed on 103 (100 < 101).
    if (isCurrentlyTweaking_ && lastDragFrameNumber_ < engine::Time::frameCount - 2)
        HorizontalValue = VerticalValue = 0.0f;
    if (PreserveInertia && !isCurrentlyTweaking_) {
        // At Friction 3 and a 0.02 s frame k is 0.06, so 10 becomes 9.4; the clamp keeps a long
        // frame from overshooting 0.
        const float k = engine::Mathf::Clamp01(Friction * engine::Time::deltaTime);
        HorizontalValue = engine::Mathf::Lerp(HorizontalValue, 0.0f, k);
        VerticalValue = engine::Mathf::Lerp(VerticalValue, 0.0f, k);
    }
}

Touchpad* Touchpad::AddTo(engine::GameObject& area) {
    if (!area.GetComponent<engine::Graphic>()) {
        auto* catcher = area.AddComponent<engine::Image>();
        catcher->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    }
    return area.AddComponent<Touchpad>();
}

}  // namespace MetroSandbox
