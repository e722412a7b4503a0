/*
 * Moves the on-foot player each frame from input, gravity and water contact, and drives the
 * matching animator parameters, sounds, decals and camera shake. Update runs its steps in a fixed
 * order: the jump and gravity step works with the ground state of the previous frame, the ground
 * check refreshes it, Move applies the resulting velocity to the capsule, and Landing compares the
 * new state with the old. The water triggers switch isSwimming, which suspends gravity and the
 * ground check and gives Move a separate path. Footsteps arrive as messages between these updates
 * and reuse the speed and ground state left by them.
 */
#include "gameplay/player/ThirdPersonController.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/SimpleJoystick.h"

namespace MetroSandbox {

using engine::Vector3;

namespace {
// The rays start 0.2 above the feet so that an origin level with or slightly inside the ground
// still hits it. The start counts towards the length: the landing ray reaches 1.3 below the
// player's origin, a foot ray 1.0 below the foot.
constexpr float kLandRayStart = 0.2f;
constexpr float kLandRayLength = 1.5f;
constexpr float kFootRayLength = 1.2f;
constexpr float kFootstepMinSpeed = 0.2f;
constexpr float kDecalLift = 0.01f;
}  // namespace

engine::Animator* ThirdPersonController::animator() const {
    return animator_.get();
}
engine::CharacterController* ThirdPersonController::controller() const {
    return controller_.get();
}

void ThirdPersonController::Awake() {
    if (!mainCamera) mainCamera = engine::GameObject::FindWithTag("MainCamera");
    // The handlers are found by these exact strings, so a sender has to use the same spelling.
    RegisterMessage("FootstepLeft", std::function<void()>([this] { FootstepLeft(); }));
    RegisterMessage("FootstepRight", std::function<void()>([this] { FootstepRight(); }));
    RegisterMessage("JumpSound", std::function<void()>([this] { JumpSound(); }));
}

void ThirdPersonController::Start() {
    animator_ = GetComponent<engine::Animator>();
    hasAnimator_ = static_cast<bool>(animator_);
    controller_ = GetComponent<engine::CharacterController>();
    animIDSpeed_ = engine::Animator::StringToHash("Speed");
    animIDGrounded_ = engine::Animator::StringToHash("Grounded");
    animIDFreeFall_ = engine::Animator::StringToHash("FreeFall");
    animIDMotionSpeed_ = engine::Animator::StringToHash("MotionSpeed");
    fallTimeoutDelta_ = FallTimeout;
    // Starting from the same value keeps the first frame from reporting a landing when the player
    // begins grounded.
    groundedLastFrame_ = Grounded;
}

void ThirdPersonController::SetBool(const char* parameter, bool value) {
    if (animator_) animator_->SetBool(parameter, value);
}

void ThirdPersonController::Update() {
    HeroController* hero = HeroController::instance.get();
    // A dead hero skips the whole frame, gravity included; without a hero the controller runs
    // normally.
    if (hero && hero->Health < 1) return;
    JumpAndGravity();
    GroundedCheck();
    Move();
    Landing();
}

void ThirdPersonController::StartJump() {
    if (HeroController* hero = HeroController::instance.get()) hero->ShootingModeOff();
    // The take-off speed that just reaches JumpHeight, from v² = 2gh. With a height of 1.2 and a
    // gravity of -15 it is the root of 36, so 6. Gravity has to be negative, or the root has no
    // real value.
    verticalVelocity_ = std::sqrt(JumpHeight * -2.0f * Gravity);
    LastJumpTime = static_cast<float>(engine::Time::time);
    if (animator_) animator_->SetTrigger("Jump");
}

void ThirdPersonController::JumpAndGravity() {
    if (isSwimming) return;
    const float dt = engine::Time::deltaTime;
    if (Grounded) {
        fallTimeoutDelta_ = FallTimeout;
        if (animator_) animator_->SetBool(animIDFreeFall_, false);
        // A small downward speed keeps the capsule pressed to the ground instead of letting
        // gravity build up while standing. Only a falling speed is reset, so a jump that has just
        // begun survives while the ground sphere still touches the floor.
        if (verticalVelocity_ < 0.0f) verticalVelocity_ = -2.0f;
        GameManager* manager = GameManager::Instance.get();
        const float now = static_cast<float>(engine::Time::time);
        // The jump fires when the button is released. The timeout also blocks a second jump in the
        // first frames after take-off, when Grounded can still be true.
        if (manager && manager->jumpAction.WasReleasedThisFrame() && now - LastJumpTime > JumpTimeout &&
            Grounded)
            StartJump();
    } else {
        // FreeFall waits until the timer has dropped below zero, so small steps don't start the
        // falling animation. With a timeout of 0.25 and frames of 0.125 the timer goes 0.125, 0,
        // -0.125, and the fourth airborne frame sets the flag.
        if (fallTimeoutDelta_ >= 0.0f)
            fallTimeoutDelta_ -= dt;
        else if (animator_)
            animator_->SetBool(animIDFreeFall_, true);
    }
    // Gravity accelerates up to the terminal speed, falling included.
    if (verticalVelocity_ > -kTerminalVelocity)
        verticalVelocity_ = std::max(verticalVelocity_ + Gravity * dt, -kTerminalVelocity);
}

// Jumps on a direct call, under the same timeout and ground rules as the button. It plays the
// sound itself, which the button's path leaves to the JumpSound message.
void ThirdPersonController::JumpNow() {
    const float now = static_cast<float>(engine::Time::time);
    if (!(now - LastJumpTime > JumpTimeout) || !Grounded || isSwimming) return;
    StartJump();
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayJump();
}

void ThirdPersonController::GroundedCheck() {
    if (isSwimming) return;
    const Vector3 p = transform().position();
    // The offset is subtracted, so a positive GroundedOffset lowers the sphere. Triggers are
    // ignored in the check, so a trigger volume never counts as ground.
    const Vector3 centre(p.x, p.y - GroundedOffset, p.z);
    Grounded = engine::Physics::CheckSphere(centre, GroundedRadius, GroundLayers,
                                            engine::QueryTriggerInteraction::Ignore);
    if (animator_) animator_->SetBool(animIDGrounded_, Grounded);
}

void ThirdPersonController::Move() {
    const float dt = engine::Time::deltaTime;
    GameManager* manager = GameManager::Instance.get();
    AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get();
    const bool aiming = camera && camera->aimingMode;

    if (!manager || manager->controllerType == ControllerType::KeyboardMouse) {
        vectorMove = manager ? manager->moveAction.ReadVector2() : engine::Vector2::zero();
        const bool sprint = manager && manager->sprintAction.IsPressed() && !aiming;
        // Closes a fifth of the remaining gap on each call, whatever the frame time: from 0
        // towards 2 it gives 0.4, 0.72, 0.976.
        targetSpeed += ((sprint ? SprintSpeed : MoveSpeed) - targetSpeed) * 0.2f;
    } else {
        SimpleJoystick* stick = SimpleJoystick::Instance.get();
        vectorMove =
            stick ? engine::Vector2(stick->HorizontalValue, stick->VerticalValue) : engine::Vector2::zero();
        // Sprinting needs one axis beyond 0.75, so a diagonal of (0.7, 0.7) still walks although
        // the stick is almost fully out.
        const bool sprint = (std::fabs(vectorMove.x) > 0.75f || std::fabs(vectorMove.y) > 0.75f) && !aiming;
        targetSpeed += ((sprint ? SprintSpeed : MoveSpeed) - targetSpeed) * 0.1f;
    }
    // Drops to exactly 0 without easing, which the standing-still comparison below relies on. Only
    // the animation blend fades out.
    if (vectorMove.sqrMagnitude() < 1e-10f) targetSpeed = 0.0f;

    speed_ = targetSpeed;
    animationBlend_ =
        engine::Mathf::Lerp(animationBlend_, targetSpeed, engine::Mathf::Clamp01(dt * SpeedChangeRate));

    inputDirection = Vector3(vectorMove.x, 0.0f, vectorMove.y).normalized();
    if (vectorMove != engine::Vector2::zero()) {
        const float cameraYaw = mainCamera ? mainCamera->transform().eulerAngles().y : 0.0f;
        // The angle is measured from forward, clockwise, and then turned with the camera: input to
        // the right is 90, and with the camera at 30 the target is 120.
        targetRotation_ = std::atan2(inputDirection.x, inputDirection.z) * engine::Mathf::Rad2Deg + cameraYaw;
        const float yaw =
            engine::Mathf::SmoothDampAngle(transform().eulerAngles().y, targetRotation_, rotationVelocity_,
                                           RotationSmoothTime, engine::Mathf::Infinity, dt);
        transform().SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    }
    // Uses the target angle and not the smoothed yaw, so the player travels in the new direction
    // at once while the body is still turning.
    const Vector3 direction = engine::Quaternion::Euler(0.0f, targetRotation_, 0.0f) * Vector3::forward();
    if (animator_) {
        animator_->SetFloat(animIDSpeed_, animationBlend_);
        animator_->SetFloat(animIDMotionSpeed_, 1.0f);
    }

    engine::CharacterController* capsule = controller_.get();
    if (!capsule) return;
    const Vector3 step = direction * (speed_ * dt) + Vector3(0.0f, verticalVelocity_ * dt, 0.0f);
    if (isSwimming) {
        capsule->Move(step);
        if (waterInTouch) {
            // Gravity is off in the water, so the vertical speed stays what it was on entry. This
            // floor stops the sinking: with the water at 10 and a depth of 1.5 the limit is 8.5,
            // and a player at 8.3 is lifted by 0.2.
            const float lowest = waterInTouch->position().y - kSwimDepth;
            const float y = transform().position().y;
            if (y < lowest) capsule->Move(Vector3(0.0f, lowest - y, 0.0f));
        }
        return;
    }
    // Standing still skips the move, but only once the capsule itself rests on the ground: the ground sphere
    // reaches below the feet, and stopping on its word would leave the player hovering after a fall, with the
    // landing never reported.
    const bool standingStill =
        speed_ == 0.0f && verticalVelocity_ < 0.0f && Grounded && capsule->isGrounded();
    HeroController* hero = HeroController::instance.get();
    // While the hero is hitting, the whole step is dropped, its vertical part included.
    if (standingStill || (hero && hero->isHitting)) return;
    capsule->Move(step);
}

void ThirdPersonController::Landing() {
    // Needs the ground check to have run this frame. The decal and the shake depend on the ray
    // finding footstep ground, but the sound plays on every landing.
    if (Grounded && !groundedLastFrame_ && !isSwimming) {
        engine::RaycastHit hit;
        const Vector3 origin = transform().position() + Vector3(0.0f, kLandRayStart, 0.0f);
        if (engine::Physics::Raycast(origin, Vector3::down(), hit, kLandRayLength, FootstepGroundLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
            SpawnDecal(LandPrefab, hit.point, hit.normal);
            if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get())
                camera->fCamShakeImpulse = 0.25f;
        }
        PlayLandSound();
    }
    // Stored while swimming too, so the Grounded that entering water sets isn't taken for a
    // landing later.
    groundedLastFrame_ = Grounded;
}

void ThirdPersonController::SpawnDecal(const engine::Prefab& prefab, const Vector3& point,
                                       const Vector3& normal) {
    if (!prefab.valid()) return;
    // The decal faces into the surface, and the small lift along the normal keeps the two from
    // flickering in the same plane.
    engine::Instantiate(prefab, point + normal * kDecalLift, engine::Quaternion::LookRotation(-normal));
}

void ThirdPersonController::Footstep(engine::Transform* foot, bool left, bool shake) {
    if (!foot || !Grounded || isSwimming || speed_ < kFootstepMinSpeed) return;
    engine::RaycastHit hit;
    const Vector3 origin = foot->position() + Vector3(0.0f, kLandRayStart, 0.0f);
    if (!engine::Physics::Raycast(origin, Vector3::down(), hit, kFootRayLength, FootstepGroundLayers,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    SpawnDecal(FootprintPrefab, hit.point, hit.normal);
    if (AudioManager* audio = AudioManager::instance.get()) {
        if (left)
            audio->PlayFootstepLeft();
        else
            audio->PlayFootstepRight();
    }
    if (shake)
        if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) camera->fCamShakeImpulse = 0.15f;
}

void ThirdPersonController::FootstepLeft() {
    if (!hasAnimator_) return;
    Footstep(leftFootpart.get(), true, true);
    // The extra right part steps together with the left foot and uses its sound, after passing its
    // own ground test. It passes no shake, so the camera gets one impulse per step.
    Footstep(extrarightFootpart.get(), true, false);
}

void ThirdPersonController::FootstepRight() {
    if (!hasAnimator_) return;
    Footstep(rightFootpart.get(), false, true);
    Footstep(extraleftFootpart.get(), false, false);
}

void ThirdPersonController::JumpSound() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayJump();
}

void ThirdPersonController::PlayLandSound() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayLand();
}

void ThirdPersonController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Water")) return;
    HeroController* hero = HeroController::instance.get();
    engine::GameObject* body = hero ? hero->bodyVisual.get() : nullptr;
    // With no visible body the water is ignored entirely, and the player goes on walking.
    if (!body || !body->activeInHierarchy()) return;
    SetBool("Swim", true);
    waterInTouch = &other.transform();
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Swimming();
    isSwimming = true;
    // Raised once only, even if a second water trigger is entered. Keeping the transform lets the
    // exit lower the same body if the hero has switched to another one meanwhile.
    if (!raisedBody_) {
        body->transform().Translate(0.0f, kSwimBodyRaise, 0.0f, engine::Space::World);
        raisedBody_ = &body->transform();
    }
    if (SwimmingParticle) SwimmingParticle->SetActive(true);
    // The ground check is suspended in water, so this value holds until the player leaves it.
    Grounded = true;
}

void ThirdPersonController::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Water")) return;
    if (AudioManager* audio = AudioManager::instance.get()) audio->Stop_Swimming();
    SetBool("Swim", false);
    if (SwimmingParticle) SwimmingParticle->SetActive(false);
    isSwimming = false;
    // Only a body that was raised on the way in is lowered (entering with the body hidden raises nothing).
    if (raisedBody_) {
        raisedBody_->Translate(0.0f, -kSwimBodyRaise, 0.0f, engine::Space::World);
        raisedBody_.reset();
    }
}

}  // namespace MetroSandbox
