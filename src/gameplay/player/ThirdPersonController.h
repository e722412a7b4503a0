#pragma once
// ThirdPersonController: the player's locomotion. It sits on the player object beside HeroController and
// moves the object's CharacterController.
//
// Every frame while the player lives (Health >= 1), in this order: jump and gravity, the ground check, the
// move, the landing. Walking and sprinting follow the move input relative to the main camera's yaw; the body
// turns smoothly towards the walking direction; a jump fires when the jump key is released (any scheme) or
// JumpNow() is called; its own gravity pulls down, the falling speed capped at the terminal velocity; the
// ground check is a small sphere at the feet. Entering a trigger volume tagged "Water" while the body is
// shown switches to swimming: the body rises 0.4, gravity, ground check and jumps stop, and the character is
// held no lower than 0.75 under the water's surface (the water object's height). The walk and run animations
// call FootstepLeft/FootstepRight (footprints, footstep sounds, camera shake); landings play the landing
// effect and sound.
//
// The animation parameters are "Speed", "MotionSpeed" (floats), "Grounded", "FreeFall", "Swim" (bools) and
// "Jump" (trigger). The transform's position is the character's feet. Units: metres, seconds, degrees.
// HeroController overwrites MoveSpeed and SprintSpeed, reads and clears isSwimming and disables this
// component while the player rides or is dead. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Animator;
class CharacterController;
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class ThirdPersonController : public engine::Component {
public:
    // Default layers counted as ground: everything but "Ignore Raycast" and the player's own layer.
    static constexpr int kPlayerLayer = 8;
    static constexpr int kDefaultGroundLayers = ~((1 << 2) | (1 << kPlayerLayer));

    float MoveSpeed = 2.0f;
    float SprintSpeed = 5.335f;
    float RotationSmoothTime = 0.12f;
    float SpeedChangeRate = 10.0f;
    float JumpHeight = 1.2f;
    float Gravity = -15.0f;
    engine::Vector2 vectorMove;
    float JumpTimeout = 0.5f;
    float LastJumpTime = 0.0f;
    float FallTimeout = 0.15f;
    bool Grounded = true;
    float GroundedOffset = -0.14f;
    float GroundedRadius = 0.28f;
    engine::LayerMask GroundLayers = kDefaultGroundLayers;
    engine::Ref<engine::GameObject> SwimmingParticle;
    engine::Prefab FootprintPrefab;  // may be empty
    engine::Prefab LandPrefab;       // may be empty
    engine::LayerMask FootstepGroundLayers = kDefaultGroundLayers;
    engine::Ref<engine::Transform> leftFootpart;
    engine::Ref<engine::Transform> rightFootpart;
    engine::Ref<engine::Transform> extraleftFootpart;
    engine::Ref<engine::Transform> extrarightFootpart;
    engine::Vector3 inputDirection;
    float targetSpeed = 0.0f;
    bool isSwimming = false;
    engine::Ref<engine::Transform> waterInTouch;
    engine::Ref<engine::GameObject> mainCamera;  // found by tag "MainCamera" on creation when not set

    static constexpr float kTerminalVelocity = 53.0f;
    static constexpr float kSwimBodyRaise = 0.4f;
    static constexpr float kSwimDepth = 0.75f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Jump from the on-screen button: only grounded, not swimming, and more than JumpTimeout after the last.
    void JumpNow();
    void FootstepLeft();
    void FootstepRight();
    void JumpSound();
    void PlayLandSound();

    // Read-only state for the player controller, the HUD and tests.
    float speed() const { return speed_; }
    float verticalVelocity() const { return verticalVelocity_; }
    float animationBlend() const { return animationBlend_; }
    float fallTimeoutDelta() const { return fallTimeoutDelta_; }
    engine::Animator* animator() const;
    engine::CharacterController* controller() const;

private:
    void JumpAndGravity();
    void GroundedCheck();
    void Move();
    void Landing();
    void Footstep(engine::Transform* foot, bool left, bool shake);
    void SpawnDecal(const engine::Prefab& prefab, const engine::Vector3& point,
                    const engine::Vector3& normal);
    void StartJump();
    void SetBool(const char* parameter, bool value);

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::CharacterController> controller_;
    bool hasAnimator_ = false;
    float speed_ = 0.0f;
    float animationBlend_ = 0.0f;
    float targetRotation_ = 0.0f;
    float rotationVelocity_ = 0.0f;
    float verticalVelocity_ = 0.0f;
    float fallTimeoutDelta_ = 0.0f;
    int animIDSpeed_ = 0;
    int animIDGrounded_ = 0;
    int animIDFreeFall_ = 0;
    int animIDMotionSpeed_ = 0;
    bool groundedLastFrame_ = true;
    engine::Ref<engine::Transform> raisedBody_;  // the body raised on entering water (lowered on leaving)
};

}  // namespace MetroSandbox
