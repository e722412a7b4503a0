/*
 * Orbits a camera around a target and manages a closer aiming view. LateUpdate turns input into
 * yaw, pitch and distance goals, moves smoothed copies towards them, and derives the camera's
 * position from those copies before testing for obstacles. Entering and leaving aiming change the
 * shared distance, height, target offset and animator layer, so input has to be handled before the
 * aiming values are written. The shake comes last, on top of the finished position.
 */
#include "gameplay/player/AdvancedTPSCamera.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/ThirdPersonController.h"
#include "gameplay/player/Touchpad.h"

namespace MetroSandbox {

using engine::Quaternion;
using engine::Vector3;

engine::Ref<AdvancedTPSCamera> AdvancedTPSCamera::Instance;

namespace {
constexpr int kAimLayer = 2;
constexpr float kObstacleRadius = 0.3f;
}  // namespace

// Speed 0 gives 1/81, about 0.012; the default distance speed of 150 gives about 0.20, so a fifth
// of the remaining gap closes per frame. Higher speeds approach 1.
float AdvancedTPSCamera::SmoothingFraction(float speed) {
    return engine::Mathf::Clamp01(1.0f / (std::exp(-0.02f * speed) * 80.0f + 1.0f));
}

// The most recent camera to wake takes over Instance. Both actions are enabled here because
// LateUpdate reads them directly.
void AdvancedTPSCamera::Awake() {
    Instance = this;
    mouseDeltaAction = engine::InputAction("Look", engine::InputActionType::Value, "<Mouse>/delta");
    mouseDeltaAction.Enable();
    mouseRightAction = engine::InputAction("Aim", engine::InputActionType::Button, "<Mouse>/rightButton");
    mouseRightAction.Enable();
}

// The smoothed values start at their goals, so the view opens behind the target, 10 degrees down,
// instead of swinging in from the defaults.
void AdvancedTPSCamera::Start() {
    cameraTransform = &transform();
    h = viewTarget ? viewTarget->eulerAngles().y : 0.0f;
    v = 10.0f;
    smoothRotation = Quaternion::Euler(10.0f, h, 0.0f);
    smoothDistance = distance;
    lastDistance = distance;
    lastHeight = height;
    started_ = true;
}

// Aiming needs a hero with weapons in hand and on the ground. Entering passes true, which also
// rules out the bat; releasing the button passes false, so a bat in hand does not block leaving.
bool AdvancedTPSCamera::PlayerCanAim(bool requirePistol) const {
    HeroController* hero = HeroController::instance.get();
    if (!hero || !hero->WeaponsonHands) return false;
    if (requirePistol && hero->Weapon_BaseballBat && hero->Weapon_BaseballBat->activeSelf()) return false;
    return PlayerGrounded();
}

// A missing hero or motor counts as not grounded, which refuses aiming.
bool AdvancedTPSCamera::PlayerGrounded() const {
    HeroController* hero = HeroController::instance.get();
    ThirdPersonController* motor = hero ? hero->thirdPersonController.get() : nullptr;
    return motor && motor->Grounded;
}

// Comparing with exactly 0 and 1 makes the triggers fire only on a change, so repeated calls are
// harmless. The opposite trigger is reset so that a request still pending cannot undo this one. An
// animator without layer 2 is left alone.
void AdvancedTPSCamera::SetAimingLayer(bool on) {
    HeroController* hero = HeroController::instance.get();
    engine::Animator* animator = hero ? hero->animator.get() : nullptr;
    if (!animator || animator->layerCount() <= kAimLayer) return;
    const float weight = animator->GetLayerWeight(kAimLayer);
    if (on && weight == 0.0f) {
        animator->SetLayerWeight(kAimLayer, 1.0f);
        animator->ResetTrigger("ShootingModeOff");
        animator->SetTrigger("ShootingModeOn");
    } else if (!on && weight == 1.0f) {
        animator->SetLayerWeight(kAimLayer, 0.0f);
        animator->SetTrigger("ShootingModeOff");
        animator->ResetTrigger("ShootingModeOn");
    }
}

// Saves the distance and height to return to, so it has to run before LateUpdate replaces them
// with the aiming values.
void AdvancedTPSCamera::EnterAiming() {
    aimingMode = true;
    lastDistance = distance;
    lastHeight = height;
    if (viewTarget) {
        Vector3 local = viewTarget->localPosition();
        local.x = 0.4f;
        // Raising happens once: while a target is already raised, a second entry must not record
        // the raised height as the one to restore.
        if (aimingTargetHeight > 0.0f && !raisedTarget_) {
            raisedTarget_ = viewTarget;
            raisedFrom_ = local.y;
            local.y = aimingTargetHeight;
        }
        viewTarget->SetLocalPosition(local);
    }
    SetAimingLayer(true);
}

void AdvancedTPSCamera::EnterAimingByButton() {
    pressWaiting_ = false;
    EnterAiming();
    aimedByButton_ = true;
}

void AdvancedTPSCamera::LeaveAiming() {
    // The view returns to the values it had before aiming; a leave without a view to leave (the button
    // released with the bat in the hand) keeps the values as they are.
    if (aimingMode) {
        distance = lastDistance;
        height = lastHeight;
    }
    aimingMode = false;
    aimedByButton_ = false;
    CentreTarget();
    SetAimingLayer(false);
}

// The raised target is remembered separately from viewTarget, so its height is restored even if
// the camera has since been given another target. Resetting the reference allows the next raise.
void AdvancedTPSCamera::CentreTarget() {
    if (viewTarget) {
        Vector3 local = viewTarget->localPosition();
        local.x = 0.0f;
        viewTarget->SetLocalPosition(local);
    }
    if (engine::Transform* raised = raisedTarget_.get()) {
        Vector3 local = raised->localPosition();
        local.y = raisedFrom_;
        raised->SetLocalPosition(local);
    }
    raisedTarget_.reset();
}

// Unlike LeaveAiming, this leaves distance and height at their current values.
void AdvancedTPSCamera::DisableAimMode() {
    aimingMode = false;
    aimedByButton_ = false;
    CentreTarget();
    SetAimingLayer(false);
}

void AdvancedTPSCamera::toggleAimMode() {
    // A view opened by the on-screen button must not be tied to the right mouse button, or
    // LateUpdate would close it as soon as it saw that button up.
    aimedByButton_ = false;
    aimingMode = !aimingMode;
    if (!PlayerCanAim(true)) return;
    // Enter and leave see the state before the flip: entering remembers the values, leaving restores them.
    aimingMode = !aimingMode;
    if (aimingMode)
        LeaveAiming();
    else
        EnterAiming();
}

void AdvancedTPSCamera::LateUpdate() {
    if (!viewTarget) return;
    // The engine may call this before Start; the angles and smoothed values have to be set up
    // first.
    if (!started_) Start();
    const float sensitivity = engine::PlayerPrefs::GetFloat("MouseSensivity", 1.0f);
    const bool keyboardMouse = GameManager::UsesKeyboardMouse();

    // 1. Look input.
    if (!keyboardMouse) {
        if (const Touchpad* pad = Touchpad::Instance.get()) {
            h += pad->HorizontalValue * 2.0f * horizontalRotationSpeed * sensitivity;
            v -= pad->VerticalValue * 2.0f * verticalRotationSpeed * sensitivity;
        }
    } else {
        // The mouse reports its movement in pixels; the rotation speeds are tuned for look units of
        // kLookUnitsPerPixel each, which gives 0.5 degrees of yaw per pixel at sensitivity 1. Applied to
        // pixels directly the same speeds would turn the view 125 degrees per pixel.
        // Only while the pointer is captured for play: moving it over a panel or the map turns nothing.
        const bool captured = engine::Cursor::lockState == engine::CursorLockMode::Locked;
        const engine::Vector2 delta =
            captured ? mouseDeltaAction.ReadVector2() * kLookUnitsPerPixel : engine::Vector2::zero();
        h += delta.x * horizontalRotationSpeed * 0.5f * sensitivity;
        // At the defaults this is 150 x 0.5 x 0.004 = 0.3 degrees per pixel. It is subtracted
        // because positive pitch looks down.
        v -= delta.y * verticalRotationSpeed * 0.5f * sensitivity;
        // The aim state follows the button: a release in the air (where leaving is refused) is taken on
        // landing, and so is a press refused in the air and still held on landing.
        const bool held = mouseRightAction.IsPressed();
        // Release is tested first, so a press and release within one frame count as a release.
        if (mouseRightAction.WasReleasedThisFrame()) {
            pressWaiting_ = false;
            if (PlayerCanAim(false)) LeaveAiming();
        } else if (mouseRightAction.WasPressedThisFrame()) {
            if (PlayerCanAim(true))
                EnterAimingByButton();
            else
                pressWaiting_ = true;
        } else if (aimingMode && aimedByButton_ && !held && PlayerGrounded()) {
            // Only the ground is required here, so a weapon put away in the air does not keep the
            // aiming view open after landing.
            LeaveAiming();
        } else if (pressWaiting_ && held && PlayerCanAim(true)) {
            EnterAimingByButton();
        }
    }

    // 2. Angles.
    if (h < -360.0f) h += 360.0f;
    // A yaw of 370 becomes 10, the same direction. One turn is taken off per frame, and the clamp
    // below bounds whatever is left.
    if (h > 360.0f) h -= 360.0f;
    if (v < -360.0f) v += 360.0f;
    if (v > 360.0f) v -= 360.0f;
    h = engine::Mathf::Clamp(h, -360.0f, 360.0f);
    v = engine::Mathf::Clamp(v, minVerticalAngle, maxVerticalAngle);
    newRotation = Quaternion::Euler(v, h, 0.0f);

    // 3. Distance.
    if (aimingMode) {
        distance = 1.5f;
        height = 0.2f;
    } else if (keyboardMouse) {
        // Scrolling up brings the camera closer. The clamp also applies to a distance set from
        // elsewhere, but the aiming distance of 1.5 skips it.
        distance -= engine::Input::mouseScrollDelta().y;
        distance = engine::Mathf::Clamp(distance, minDistance, maxDistance);
    }

    // 4. Smoothing, a fixed fraction per frame.
    smoothDistance += (distance - smoothDistance) * SmoothingFraction(distanceSpeed);
    smoothRotation =
        Quaternion::Slerp(smoothRotation, newRotation, SmoothingFraction(100.0f / rotationDampening));

    // 5. Position.
    const Vector3 target = viewTarget->position();
    // The whole offset turns with the smoothed rotation, height included. At zero rotation the
    // defaults put the camera 1.5 m above and 4 m behind the target.
    newPosition = target + smoothRotation * Vector3(0.0f, height, -smoothDistance);

    // 6. Obstacles.
    const Vector3 origin = target + Vector3(0.0f, height, 0.0f);
    // The cast starts straight above the target, not at the turned offset, and runs towards the
    // wanted camera position.
    const Vector3 direction = (newPosition - origin).normalized();
    engine::RaycastHit hit;
    // A hit replaces the position outright, moved off the surface along its normal. The smoothed
    // distance is untouched, so the camera goes back out as soon as the way is clear.
    if (engine::Physics::SphereCast(origin, kObstacleRadius, direction, hit, distance, collisionLayers,
                                    engine::QueryTriggerInteraction::Ignore))
        newPosition = hit.point + hit.normal * collisionOffset;

    // 7, 8. No roll; place the camera.
    const Vector3 euler = smoothRotation.eulerAngles();
    // Blending between two yaw and pitch rotations can bring in some roll, which would tilt the
    // horizon.
    smoothRotation = Quaternion::Euler(euler.x, euler.y, 0.0f);
    engine::Transform& camera = cameraTransform ? *cameraTransform : transform();
    camera.SetPositionAndRotation(newPosition, smoothRotation);

    // 9. Shake.
    if (fCamShakeImpulse > 0.0f) shakeCamera();
}

void AdvancedTPSCamera::shakeCamera() {
    engine::Transform& camera = cameraTransform ? *cameraTransform : transform();
    const float k = fCamShakeImpulse;
    const Vector3 jitter(engine::Random::Range(-k, k), engine::Random::Range(-k, k),
                         engine::Random::Range(-k, k));
    camera.SetPosition(camera.position() + jitter * 0.25f);
    // A 0.02 s frame removes 8 percent: an impulse of 1 falls to 0.92, then 0.846. Such a decay
    // only approaches zero, so the cut-off below ends the shake.
    fCamShakeImpulse -= engine::Time::deltaTime * fCamShakeImpulse * 4.0f;
    if (fCamShakeImpulse < 0.01f) fCamShakeImpulse = 0.0f;
}

}  // namespace MetroSandbox
