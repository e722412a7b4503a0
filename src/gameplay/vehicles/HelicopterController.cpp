/*
 * Boards the player, flies the body with forces and ends the ride by leaving, sinking or crashing.
 * Board() attaches the hero and switches HUD, rotors and sound over; from then on FixedUpdate()
 * runs Fly() while the helicopter is in use. Fly() turns input into throttle, MotorUpdate() turns
 * throttle into engine force and effective height, and the lift reads both, so that order has to
 * hold. Leave(), Evacuate() and Explode() share TakePlayerOut() to undo what boarding switched on.
 */
#include "gameplay/vehicles/HelicopterController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/SimpleJoystick.h"
#include "gameplay/vehicles/HeliRotorController.h"
#include "gameplay/vehicles/HelicopterGunController.h"
#include "gameplay/vehicles/RideJournal.h"

namespace MetroSandbox {

engine::Ref<HelicopterController> HelicopterController::Instance;

namespace {

constexpr float kGroundRay = 300.0f;  // m

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The key line of the on-foot controls (shown under keyboard and mouse only).
engine::Ref<engine::GameObject> OnFootKeyHints(const GameCanvas_Controller& hud) {
    engine::Transform* hints = hud.HumanControls ? hud.HumanControls->transform().Find("KeyHints") : nullptr;
    return hints ? engine::Ref<engine::GameObject>(&hints->gameObject()) : engine::Ref<engine::GameObject>();
}

void SetRotor(const engine::Ref<HeliRotorController>& rotor, bool on) {
    if (rotor) rotor->SetEnabled(on);
}

// Climbs the hero's chain of parents, starting above the hero, so any depth of nesting under the
// vehicle counts and a hero without a parent is not aboard.
bool PlayerAboard(const HeroController& hero, const engine::Transform& vehicle) {
    for (const engine::Transform* t = hero.transform().parent(); t != nullptr; t = t->parent())
        if (t == &vehicle) return true;
    return false;
}

}  // namespace

void HelicopterController::Awake() {
    Instance = this;
    if (!HelicopterModel) HelicopterModel = GetComponent<engine::Rigidbody>();
}

void HelicopterController::Start() {
    // Copied once: Fly() reads ForwardForce, so a later change to Speed does not alter the thrust.
    ForwardForce = Speed;
}

void HelicopterController::OnDestroy() {
    // A helicopter created later may have taken over Instance; an older one going away must not
    // clear it.
    if (Instance.get() == this) Instance.reset();
}

void HelicopterController::Board() {
    HeroController* hero = HeroController::instance.get();
    if (!hero) return;
    hero->GetOnVehicle(&transform(), false);
    if (!PlayerAboard(*hero, transform())) return;  // the player walked off meanwhile: nothing boards
    SetShown(Particle, false);
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) camera->viewTarget = &transform();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) {
        SetShown(hud->HeliControls, true);
        SetShown(hud->Button_Jump, false);
        // The on-foot stick steers the helicopter, but its key line would lie under the helicopter's own.
        SetShown(OnFootKeyHints(*hud), false);
    }
    SetRotor(rotorEngine, true);
    SetRotor(SubRotorController, true);
    if (engine::Rigidbody* body = HelicopterModel.get()) body->SetDrag(1.0f);
    if (audioSource) audioSource->Play();
    // Explode() compares this reference with itself to decide whether the crash kills the player.
    hero->currentHelicopterController = this;
    RideJournal::Boarded(gameObject(), "helicopter");
    StartToUse(true);
}

void HelicopterController::OnStartToUse(bool use) {
    // A helicopter that cannot fire leaves both the gun and the phone combat buttons as they are.
    if (!canFire) return;
    if (helicopterGunController) helicopterGunController->SetEnabled(use);
    SetPhoneCombatButtons(false);
}

void HelicopterController::Leave() {
    // Ignored when not in use or already leaving, so a repeated request cannot take the player out
    // twice.
    if (!isInUse || isLeaving()) return;
    SetShown(Particle, true);
    TakePlayerOut(playerGetOutPoint.get());
    RideJournal::Left(gameObject(), "left");
    StartToUse(false);
    SetPhoneCombatButtons(true);
}

bool HelicopterController::Evacuate() {
    HeroController* hero = HeroController::instance.get();
    // Either sign is enough, and isInUse is not asked, so a player halfway through boarding or
    // leaving is still found.
    const bool aboard =
        hero && (PlayerAboard(*hero, transform()) || hero->currentHelicopterController.get() == this);
    if (aboard) {
        SetShown(Particle, true);
        TakePlayerOut(playerGetOutPoint.get());
        SetPhoneCombatButtons(true);
    }
    // This path does not go through StartToUse(false), so the gun is switched off directly.
    if (canFire && helicopterGunController) helicopterGunController->SetEnabled(false);
    RideJournal::Left(gameObject(), "sunk");
    isInUse = false;  // switched off next, its start-to-use routine would never finish
    return aboard;
}

// The test for the hero guards only the move out of the vehicle; HUD, rotors, sound, drag and
// button flags are reset even when no hero is found.
void HelicopterController::TakePlayerOut(engine::Transform* at) {
    HeroController* hero = HeroController::instance.get();
    if (hero && (PlayerAboard(*hero, transform()) || hero->currentHelicopterController.get() == this)) {
        hero->GetOutVehicle(at, false);  // without a point: where the helicopter is
    }
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) {
        SetShown(hud->HeliControls, false);
        if (!GameManager::UsesKeyboardMouse()) SetShown(hud->Button_Jump, true);  // a phone control
        if (GameManager::UsesKeyboardMouse()) SetShown(OnFootKeyHints(*hud), true);
    }
    SetRotor(rotorEngine, false);
    SetRotor(SubRotorController, false);
    if (audioSource) {
        audioSource->SetPitch(0.0f);
        audioSource->Stop();
    }
    // Unpowered it falls freely; the throttle keeps its value for the next flight.
    if (engine::Rigidbody* body = HelicopterModel.get()) body->SetDrag(0.0f);
    // Once the HUD controls are hidden a held button may not report its release; a flag left set
    // would make the next flight climb or sink by itself.
    isUpPressed = false;
    isDownPressed = false;
}

void HelicopterController::Update() {
    if (!isInUse || !GameManager::UsesKeyboardMouse()) return;
    GameManager* manager = GameManager::Instance.get();
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    // An open HUD panel blocks leaving, so the key release does not act behind it; a missing HUD
    // counts as no panel.
    if (manager && manager->interactAction.WasReleasedThisFrame() && !(hud && hud->panelUp())) Leave();
}

void HelicopterController::FixedUpdate() {
    // Fly() dereferences HelicopterModel without a test of its own and relies on this one.
    if (!isInUse || exploded_ || !HelicopterModel) return;
    Fly(engine::Time::deltaTime);
}

// At power 30 the effective height is held at 50, the rotors get 2400 and 1200 degrees per second
// and the pitch is 0.75. SetRotarSpeed() caps at 3000, so the main rotor stops gaining speed at
// power 37.5 and the tail rotor at 75, while the engine force keeps growing.
void HelicopterController::MotorUpdate(float power) {
    EffectiveHeight = engine::Mathf::Clamp(power, 50.0f, 300.0f);
    engineForce_ = power;
    if (MainRotorController) MainRotorController->SetRotarSpeed(power * 80.0f);
    if (SubRotorController) SubRotorController->SetRotarSpeed(power * 40.0f);
    if (audioSource) audioSource->SetPitch(engine::Mathf::Clamp(power / 40.0f, 0.0f, 1.2f));
    // Started only when not already playing, because this runs every physics step of a flight.
    for (const auto* exhaust : {&Particle_Motor_Left, &Particle_Motor_Right})
        if (engine::ParticleSystem* ps = exhaust->get(); ps && !ps->isPlaying()) ps->Play();
}

void HelicopterController::Fly(float dt) {
    engine::Rigidbody& body = *HelicopterModel;
    engine::Transform& model = body.transform();

    // 1. Input.
    if (GameManager::UsesKeyboardMouse()) {
        if (!IsOnGround)
            if (GameManager* manager = GameManager::Instance.get())
                hMove = manager->moveAction.ReadValue<engine::Vector2>();
    } else if (IsOnGround) {
        hMove = engine::Vector2::zero();
    } else if (SimpleJoystick* stick = SimpleJoystick::Instance.get()) {
        hMove = engine::Vector2(stick->HorizontalValue, stick->VerticalValue);
    } else {
        hMove = engine::Vector2::zero();
    }
    // Each axis is limited by itself, so a full diagonal keeps 1 on both and the formulas below
    // can count on -1 to 1.
    hMove = engine::Vector2(engine::Mathf::Clamp(hMove.x, -1.0f, 1.0f),
                            engine::Mathf::Clamp(hMove.y, -1.0f, 1.0f));

    // 2. Throttle and motor.
    if (isUpPressed)
        currentThrottle += throttleChangeSpeed * dt;
    else if (isDownPressed)
        currentThrottle -= throttleChangeSpeed * dt;
    // Up wins when both buttons are held. At the default 20 per second, a 0.02 s step adds 0.4, so
    // going from 0 to 200 takes 10 s.
    currentThrottle = engine::Mathf::Clamp(currentThrottle, 0.0f, kMaxThrottle);
    MotorUpdate(currentThrottle);

    // 3. Lift, fading to nothing at EffectiveHeight.
    const float mass = body.mass();
    const engine::Vector3 position = model.position();
    engine::RaycastHit hit;
    // The ray follows the body's own down axis. Its distance is only kept for heightAboveGround();
    // the lift below uses the world height position.y instead.
    groundHeight_ = engine::Physics::Raycast(position, -model.up(), hit, kGroundRay, GroundMaskLayer)
                        ? hit.distance
                        : -1.0f;
    // At throttle 100 and height 25 the fade is 0.75; from height 100 up it is 0, and below height
    // 0 it stays 1. MotorUpdate() has just set EffectiveHeight to at least 50, so the division
    // never meets zero.
    const float fade = 1.0f - engine::Mathf::Clamp(position.y / EffectiveHeight, 0.0f, 1.0f);
    body.AddRelativeForce(engine::Vector3(0.0f, mass * engineForce_ * fade, 0.0f));

    // 4. Movement: turn and forward thrust (backward input gives none).
    const float x = hMove.x, y = hMove.y;
    if (!IsOnGround) {
        // With the defaults and full side input, the target is 3 without forward input, still 3 at
        // half forward (1.5 - 0.5 = 1) and 1.5 at full forward. Backward input clamps the blend to
        // 0 and leaves the turn at full strength.
        const float turn = TurnForce * engine::Mathf::Lerp(x, x * (turnTiltForcePercent - std::fabs(y)),
                                                           engine::Mathf::Clamp(y, 0.0f, 1.0f));
        // Closes part of the gap each step: with TurnForce 3 and a 0.02 s step, 6 percent of it.
        hTurn = engine::Mathf::Lerp(hTurn, turn, engine::Mathf::Clamp(dt * TurnForce, 0.0f, 1.0f));
        body.AddRelativeTorque(engine::Vector3(0.0f, hTurn * mass, 0.0f));
        // Scaled by mass so that the acceleration does not depend on it: with ForwardForce 20,
        // half forward input gives 10 m/s² at any mass.
        body.AddRelativeForce(engine::Vector3(0.0f, 0.0f, std::max(0.0f, ForwardForce * y * mass)));
    }

    // 5. Attitude: pitch with the forward input, roll with the side input, the heading kept.
    const float blend = engine::Mathf::Clamp(dt, 0.0f, 1.0f);
    // A 0.02 s step closes 2 percent of the gap: full side input at the default 30 degrees moves
    // the roll from 0 to 0.6 in the first step.
    hTilt.x = engine::Mathf::Lerp(hTilt.x, x * TurnTiltForce, blend);
    hTilt.y = engine::Mathf::Lerp(hTilt.y, y * ForwardTiltForce, blend);
    engine::Transform& tilted = ModelTransform ? *ModelTransform : model;
    // The yaw is read back from the same transform, so only pitch and roll are replaced. Without a
    // ModelTransform the body itself tilts, and the relative forces above tilt with it.
    tilted.SetLocalRotation(engine::Quaternion::Euler(hTilt.y, tilted.localEulerAngles().y, -hTilt.x));

    RideJournal::Moved(gameObject(), body.velocity().magnitude());
}

void HelicopterController::OnCollisionEnter(engine::Collision& collision) {
    // The object outlives the explosion by 0.1 s; contacts in that time must not set off a second
    // one.
    if (exploded_ || !collision.collider) return;
    const bool player = collision.collider->gameObject().CompareTag("Player");
    // Tested before the ground tag, so a hard landing explodes instead of counting as a touchdown.
    // Exactly 15 m/s is survived.
    if (!player && collision.relativeVelocity.magnitude() > kCrashSpeed) {
        Explode();
        return;
    }
    if (collision.collider->gameObject().CompareTag("Ground")) IsOnGround = true;
}

void HelicopterController::OnCollisionExit(engine::Collision& collision) {
    (void)collision;
    IsOnGround = false;
}

void HelicopterController::Explode() {
    // Set first, so that FixedUpdate() and further collisions stop acting on the helicopter from
    // here on.
    exploded_ = true;
    HeroController* hero = HeroController::instance.get();
    // Only the helicopter the player is in hurts them; one they left, or never boarded, explodes alone.
    const bool killsPlayer = hero && hero->currentHelicopterController.get() == this;
    // killsPlayer was stored beforehand, so the damage below does not depend on what getting out
    // does to the hero's reference.
    if (hero && (killsPlayer || PlayerAboard(*hero, transform()))) TakePlayerOut(nullptr);
    RideJournal::Left(gameObject(), "crashed");
    // Damage equal to the hero's whole current health.
    if (killsPlayer) hero->GetDamagePlayer(hero->Health);
    if (HelicopterExplosionParticle.valid())
        engine::Instantiate(HelicopterExplosionParticle, transform().position(),
                            engine::Quaternion::identity());
    for (const auto* exhaust : {&Particle_Motor_Left, &Particle_Motor_Right})
        if (engine::ParticleSystem* ps = exhaust->get()) ps->Stop();
    isInUse = false;
    engine::Object::Destroy(&gameObject(), 0.1f);
}

}  // namespace MetroSandbox
