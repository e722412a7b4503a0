#pragma once
// SimpleJoystick: the on-screen movement stick of the mobile control scheme. One per scene, published as
// `Instance` on creation; the locomotion and the vehicles read HorizontalValue and VerticalValue (each -1..1)
// every frame.
//
// It sits on the touch zone's UI object and receives the pointer events of the finger on it (down, drag, up).
// The stick follows the finger inside MovementRange (UI units) of its centre; axes outside JoystickMoveAxis
// stay locked. With SnapsToFinger a touch moves the base and the stick under the finger first, and with
// MoveBase as well a finger dragging beyond the range pulls the base along. Release puts everything back and
// reports 0. Positions are the images' anchored positions. Without both images, or with a MovementRange that
// is not positive, the stick reports 0 (logged once on creation). A scripted player or a test may also set
// the two values directly. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "gameplay/player/ControlMovementDirection.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace MetroSandbox {

class SimpleJoystick : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler {
public:
    static engine::Ref<SimpleJoystick> Instance;

    engine::Ref<engine::Camera> CurrentEventCamera;
    float MovementRange = 50.0f;
    bool HideOnRelease = false;
    bool MoveBase = true;
    bool SnapsToFinger = true;
    ControlMovementDirection JoystickMoveAxis = ControlMovementDirection::Both;
    engine::Ref<engine::Image> JoystickBase;
    engine::Ref<engine::Image> Stick;
    engine::Ref<engine::RectTransform> TouchZone;

    float HorizontalValue = 0.0f;
    float VerticalValue = 0.0f;

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    engine::Vector2 intermediateStickPosition() const { return intermediateStickPosition_; }

    // Puts a joystick on `zone` (a UI object with a rectangle): a base image filling the zone's centre and a
    // stick image on it, both children of the zone, with `movementRange` in UI units. For scene builders.
    static SimpleJoystick* AddTo(engine::GameObject& zone, float movementRange);

private:
    bool Ready() const;
    void TakeCamera(const engine::PointerEventData& eventData);
    void ShowImages(bool shown);

    engine::Vector2 initialStickPosition_{};
    engine::Vector2 intermediateStickPosition_{};
    engine::Vector2 initialBasePosition_{};
    engine::Ref<engine::RectTransform> baseTransform_;
    engine::Ref<engine::RectTransform> stickTransform_;
    float oneOverMovementRange_ = 0.0f;
};

}  // namespace MetroSandbox
