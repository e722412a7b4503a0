/*
 * Turns the pointer events of a UI zone into two axis values by moving a stick image and measuring
 * its offset from a centre that can itself move. Awake caches the rectangles and their rest
 * positions, a press sets the centre, each drag measures against it, and a release restores the
 * rest state. That centre, intermediateStickPosition_, is what the handlers share, so code that
 * moves the base has to move it too. AddTo builds the images and wires them up before Awake reads
 * them.
 */
#include "gameplay/player/SimpleJoystick.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace MetroSandbox {

using engine::Vector2;
using engine::Vector3;

engine::Ref<SimpleJoystick> SimpleJoystick::Instance;

void SimpleJoystick::Awake() {
    Instance = this;
    if (Stick) stickTransform_ = Stick->GetComponent<engine::RectTransform>();
    if (JoystickBase) baseTransform_ = JoystickBase->GetComponent<engine::RectTransform>();
    if (!Ready()) {
        engine::Debug::LogWarning("SimpleJoystick \"" + gameObject().name +
                                  "\": no stick or base image, or no movement range; it reports 0");
        return;
    }
    initialStickPosition_ = intermediateStickPosition_ = stickTransform_->anchoredPosition();
    initialBasePosition_ = baseTransform_->anchoredPosition();
    stickTransform_->SetAnchoredPosition(initialStickPosition_);
    baseTransform_->SetAnchoredPosition(initialBasePosition_);
    // Taken once, after Ready has ruled out a zero range. OnDrag limits the stick with the live
    // MovementRange but scales with this value, so changing the range later means updating both.
    oneOverMovementRange_ = 1.0f / MovementRange;
    if (HideOnRelease) ShowImages(false);
}

bool SimpleJoystick::Ready() const {
    return stickTransform_ && baseTransform_ && MovementRange > 0.0f;
}

void SimpleJoystick::TakeCamera(const engine::PointerEventData& eventData) {
    // An event without a press camera leaves the last known one in place.
    if (eventData.pressEventCamera) CurrentEventCamera = eventData.pressEventCamera;
}

void SimpleJoystick::ShowImages(bool shown) {
    if (JoystickBase) JoystickBase->SetEnabled(shown);
    if (Stick) Stick->SetEnabled(shown);
}

void SimpleJoystick::OnPointerDown(engine::PointerEventData& eventData) {
    if (!Ready()) return;
    if (HideOnRelease) ShowImages(true);
    // Without snapping, a press is handled as a first drag: the stick goes to the finger and the
    // values change at once, while the base stays put.
    if (!SnapsToFinger) {
        OnDrag(eventData);
        return;
    }
    TakeCamera(eventData);
    const engine::Camera* camera = CurrentEventCamera.get();
    Vector3 world;
    if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*baseTransform_, eventData.position,
                                                                         camera, world))
        baseTransform_->transform().SetPosition(world);
    if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*stickTransform_, eventData.position,
                                                                         camera, world))
        stickTransform_->transform().SetPosition(world);
    // The touched point becomes the centre, so the next drag is measured from where the finger
    // landed and not from the rest position.
    intermediateStickPosition_ = stickTransform_->anchoredPosition();
}

void SimpleJoystick::OnDrag(engine::PointerEventData& eventData) {
    if (!Ready()) return;
    TakeCamera(eventData);
    Vector3 world;
    if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*stickTransform_, eventData.position,
                                                                         CurrentEventCamera.get(), world))
        stickTransform_->transform().SetPosition(world);

    Vector2 stick = stickTransform_->anchoredPosition();
    // A locked axis takes the centre's coordinate, so it adds nothing to the length below and its
    // value comes out as 0.
    if (!HasAxis(JoystickMoveAxis, ControlMovementDirection::Horizontal))
        stick.x = intermediateStickPosition_.x;
    if (!HasAxis(JoystickMoveAxis, ControlMovementDirection::Vertical))
        stick.y = intermediateStickPosition_.y;
    stickTransform_->SetAnchoredPosition(stick);

    const Vector2 d = stick - intermediateStickPosition_;
    const float length = d.magnitude();
    if (length > MovementRange) {
        const Vector2 n = d / length;
        // With a range of 50 and the finger 80 to the right, the base and the centre both shift by
        // 30, which leaves the stick 50 from the centre. In the other branch the centre stays and
        // the stick is pulled back to 50. Either way the value is 1.
        if (MoveBase && SnapsToFinger) {
            const Vector2 shift = n * (length - MovementRange);
            baseTransform_->SetAnchoredPosition(baseTransform_->anchoredPosition() + shift);
            intermediateStickPosition_ = intermediateStickPosition_ + shift;
        } else {
            stickTransform_->SetAnchoredPosition(intermediateStickPosition_ + n * MovementRange);
        }
    }

    const Vector2 value =
        (stickTransform_->anchoredPosition() - intermediateStickPosition_) * oneOverMovementRange_;
    // The stick is now within the range, so an offset of (30, 40) with range 50 gives 0.6 and 0.8;
    // the clamp only catches rounding.
    HorizontalValue = engine::Mathf::Clamp(value.x, -1.0f, 1.0f);
    VerticalValue = engine::Mathf::Clamp(value.y, -1.0f, 1.0f);
}

void SimpleJoystick::OnPointerUp(engine::PointerEventData&) {
    // Cleared before the Ready check, so a release zeroes the values even on a stick that lacks
    // its images.
    HorizontalValue = VerticalValue = 0.0f;
    if (!Ready()) return;
    baseTransform_->SetAnchoredPosition(initialBasePosition_);
    stickTransform_->SetAnchoredPosition(initialStickPosition_);
    intermediateStickPosition_ = initialStickPosition_;
    if (HideOnRelease) ShowImages(false);
}

SimpleJoystick* SimpleJoystick::AddTo(engine::GameObject& zone, float movementRange) {
    engine::Engine::ConstructionScope batch;  // the fields below are in place when the joystick awakes
    engine::Scene* scene = zone.scene();
    auto image = [&](const char* name, Vector2 size, float alpha) {
        engine::GameObject* object = scene ? scene->CreateGameObject(name) : engine::GameObject::Create(name);
        object->layer = zone.layer;
        object->transform().SetParent(&zone.transform(), false);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition({0.0f, 0.0f});
        auto* picture = object->AddComponent<engine::Image>();
        picture->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
        picture->raycastTarget = false;  // the zone takes the finger
        return picture;
    };
    // The base is as wide as the full travel, so the stick's centre just reaches its edge: a range
    // of 50 gives a base of 100 and a stick of 45.
    const float baseSize = movementRange * 2.0f;
    engine::Image* base = image("JoystickBase", {baseSize, baseSize}, 0.3f);
    engine::Image* stick = image("Stick", {baseSize * 0.45f, baseSize * 0.45f}, 0.7f);
    auto* joystick = zone.AddComponent<SimpleJoystick>();
    joystick->MovementRange = movementRange;
    joystick->JoystickBase = base;
    joystick->Stick = stick;
    joystick->TouchZone = zone.GetComponent<engine::RectTransform>();
    return joystick;
}

}  // namespace MetroSandbox
