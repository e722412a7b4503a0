#pragma once
// AdvancedTPSCamera: the orbiting third-person camera of the gameplay scene. One per scene, published as
// `Instance` on creation; it sits on the main camera's object (or moves the transform it is given).
//
// It follows `viewTarget` (the player's camera root on foot, the vehicle while a boat, helicopter or airplane
// is ridden) at `distance` and `height`, which other parts set and which take effect smoothly; it orbits from
// mouse motion (keyboard and mouse) or the touchpad (mobile), pulls in against obstacles with a sphere cast,
// offers a close over-the-shoulder aiming view for pistols and shakes while `fCamShakeImpulse` > 0. It runs
// in LateUpdate, after everything else moved. Angles in degrees, distances in metres. The look sensitivity
// is the stored "MouseSensivity" (default 1). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Transform;
}

namespace MetroSandbox {

class AdvancedTPSCamera : public engine::Component {
public:
    // Mouse movement is scaled from pixels into look units before the rotation speeds apply (see LateUpdate).
    static constexpr float kLookUnitsPerPixel = 0.004f;

    static engine::Ref<AdvancedTPSCamera> Instance;

    engine::Ref<engine::Transform> viewTarget;
    engine::LayerMask collisionLayers = 1;
    float distance = 4.0f;
    float distanceSpeed = 150.0f;
    float collisionOffset = 0.3f;
    float minDistance = 4.0f;
    float maxDistance = 12.0f;
    float height = 1.5f;
    float horizontalRotationSpeed = 250.0f;
    float verticalRotationSpeed = 150.0f;
    float rotationDampening = 0.75f;
    float minVerticalAngle = -60.0f;
    float maxVerticalAngle = 60.0f;
    float h = 0.0f;  // yaw
    float v = 0.0f;  // pitch
    float smoothDistance = 4.0f;
    engine::Vector3 newPosition;
    engine::Quaternion newRotation;
    engine::Quaternion smoothRotation;
    engine::Ref<engine::Transform> cameraTransform;
    float fCamShakeImpulse = 0.0f;
    engine::InputAction mouseDeltaAction;
    engine::InputAction mouseRightAction;
    bool aimingMode = false;
    float lastDistance = 4.0f;
    float lastHeight = 1.5f;  // height to return to after aiming
    // Height of the view target above its parent while aiming, over the shoulder; 0 keeps its own height. A
    // rig whose follow target sits low, to frame the whole character, raises it to the shoulder here; leaving
    // the aiming view puts it back.
    float aimingTargetHeight = 0.0f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Flips aimingMode; then, with a pistol drawn and the player grounded, enters or leaves the aiming view
    // to match (on-screen aim button). Leaving the aiming view restores the distance and height it had
    // before; under keyboard and mouse the view follows the right button whenever the player is grounded.
    void toggleAimMode();
    // Leaves aiming for good: aimingMode false, the target's local x back to 0, the aiming layer off.
    void DisableAimMode();
    // One shake step: the camera jitters by up to fCamShakeImpulse x 0.25, and the impulse decays.
    void shakeCamera();

    // The per-frame smoothing fraction f(speed) = 1 / (e^(-0.02 speed) * 80 + 1), clamped to 0..1.
    static float SmoothingFraction(float speed);

private:
    void EnterAiming();
    void EnterAimingByButton();
    void LeaveAiming();
    // The view target back in the middle (local x 0) and at its own height.
    void CentreTarget();
    bool PlayerCanAim(bool requirePistol) const;
    bool PlayerGrounded() const;
    void SetAimingLayer(bool on);
    bool started_ = false;
    bool aimedByButton_ = false;  // the aiming view was entered by the right button (it follows the button)
    bool pressWaiting_ = false;   // the right button went down where aiming was refused and is still held
    engine::Ref<engine::Transform> raisedTarget_;  // the view target raised for aiming
    float raisedFrom_ = 0.0f;                      // its local height before
};

}  // namespace MetroSandbox
