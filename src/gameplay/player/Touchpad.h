#pragma once
// Touchpad: the look area of the mobile control scheme. One per scene, published as `Instance` on creation;
// the third-person camera reads HorizontalValue and VerticalValue every frame.
//
// It sits on a UI object that receives the pointer events of the finger on it. A drag reports the pointer's
// motion since the previous event times the frame time (pixels x seconds), on the axes of ControlMoveAxis. A
// finger resting without moving reports 0 from the third rendered frame after its last movement; lifting it
// reports 0 at once, unless PreserveInertia, in which case the last values fade towards 0 by the fraction
// Friction x frame time per frame. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "gameplay/player/ControlMovementDirection.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace MetroSandbox {

class Touchpad : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    static engine::Ref<Touchpad> Instance;

    engine::Ref<engine::Camera> CurrentEventCamera;
    bool PreserveInertia = true;
    float Friction = 3.0f;  // per second
    float HorizontalValue = 0.0f;
    float VerticalValue = 0.0f;
    ControlMovementDirection ControlMoveAxis = ControlMovementDirection::Both;

    void Awake() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    bool isCurrentlyTweaking() const { return isCurrentlyTweaking_; }

    // Puts a touchpad on `area` (a UI object with a rectangle), with an invisible image to catch the finger
    // when the object has no graphic. For scene builders.
    static Touchpad* AddTo(engine::GameObject& area);

private:
    long lastDragFrameNumber_ = 0;
    bool isCurrentlyTweaking_ = false;
};

}  // namespace MetroSandbox
