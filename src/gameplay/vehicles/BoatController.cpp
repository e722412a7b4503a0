/*
 * Runs a boat the player can board: it hands the hero over and back, keeps the hull from sinking,
 * and drives it while in use. Board and Leave switch the use through StartToUse and note the ride
 * in RideJournal. The trigger callbacks maintain waterInTouch, which Float reads on each physics
 * step; Drive then turns the current input into thrust, heading, engine pitch and propeller spin.
 * Both steps need rb, which Start looks up if it was not assigned.
 */
#include "gameplay/vehicles/BoatController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/SimpleJoystick.h"
#include "gameplay/vehicles/RideJournal.h"

namespace MetroSandbox {

namespace {

// Aboard means anywhere below the vehicle in the transform tree, so the climb starts at the hero's
// parent and accepts any depth.
bool PlayerAboard(const HeroController& hero, const engine::Transform& vehicle) {
    for (const engine::Transform* t = hero.transform().parent(); t != nullptr; t = t->parent())
        if (t == &vehicle) return true;
    return false;
}

}  // namespace

void BoatController::Start() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
}

void BoatController::Board() {
    HeroController* hero = HeroController::instance.get();
    if (!hero) return;
    hero->GetOnVehicle(&transform(), false);
    if (!PlayerAboard(*hero, transform())) return;  // the player walked off meanwhile: nothing boards
    if (engineSound) engineSound->Play();
    RideJournal::Boarded(gameObject(), "boat");
    StartToUse(true);
}

void BoatController::Leave() {
    if (!isInUse || isLeaving()) return;
    // A hero who is no longer below this boat is not moved, but the engine sound, the input and
    // the use are still shut down.
    if (HeroController* hero = HeroController::instance.get())
        if (PlayerAboard(*hero, transform())) hero->GetOutVehicle(playerGetOutPoint.get(), false);
    if (engineSound) {
        engineSound->SetPitch(0.0f);
        engineSound->Stop();
    }
    moveInput = 0.0f;
    turnInput = 0.0f;
    RideJournal::Left(gameObject(), "left");
    StartToUse(false);
}

void BoatController::Update() {
    if (!isInUse || !GameManager::UsesKeyboardMouse()) return;
    GameManager* manager = GameManager::Instance.get();
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    // A release while a HUD panel is up does not leave the boat; without a HUD the release alone
    // is enough.
    if (manager && manager->interactAction.WasReleasedThisFrame() && !(hud && hud->panelUp())) Leave();
}

void BoatController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Water")) return;
    // The count belongs to one volume at a time. Two of the boat's colliders entering the same
    // water give 2; a contact with another volume then starts again at 1.
    if (waterInTouch.get() != &other.transform()) waterContacts_ = 0;
    waterInTouch = &other.transform();
    ++waterContacts_;
}

void BoatController::OnTriggerExit(engine::Collider& other) {
    // An exit from a volume other than the tracked one is ignored, because its contacts were
    // dropped when the count restarted.
    if (!other.gameObject().CompareTag("Water") || waterInTouch.get() != &other.transform()) return;
    // The hull and the boarding volume both touch the water: the boat has left it when neither does.
    if (--waterContacts_ <= 0) {
        waterContacts_ = 0;
        waterInTouch.reset();
    }
}

void BoatController::FixedUpdate() {
    if (!rb) return;
    Float();
    if (isInUse) Drive(engine::Time::deltaTime);
}

void BoatController::Float() {
    engine::Transform* water = waterInTouch.get();
    if (!water) return;
    // With the water at height 10 the floor is 9.25: a hull at 9 is lifted to 9.25, and one at 9.5
    // is left alone.
    const float floor = water->position().y - kFloatDepth;
    engine::Vector3 position = transform().position();
    if (position.y >= floor) return;
    position.y = floor;
    transform().SetPosition(position);
    // Held at the floor it stops sinking, or the fall speed would grow without end under the lift.
    engine::Vector3 velocity = rb->velocity();
    // Only downward speed is removed, so a rising boat keeps rising and the horizontal motion is
    // untouched.
    if (velocity.y < 0.0f) {
        velocity.y = 0.0f;
        rb->SetVelocity(velocity);
    }
}

void BoatController::Drive(float dt) {
    engine::Rigidbody& body = *rb;
    // Input.
    if (GameManager::UsesKeyboardMouse()) {
        if (GameManager* manager = GameManager::Instance.get()) {
            const engine::Vector2 move = manager->moveAction.ReadValue<engine::Vector2>();
            turnInput = move.x;
            moveInput = move.y;
        }
    } else if (SimpleJoystick* stick = SimpleJoystick::Instance.get()) {
        moveInput = stick->VerticalValue;
        turnInput = stick->HorizontalValue;
    } else {
        moveInput = turnInput = 0.0f;
    }
    // Keeps thrust and turning within their full-input limits, whatever range the input source
    // reports.
    moveInput = engine::Mathf::Clamp(moveInput, -1.0f, 1.0f);
    turnInput = engine::Mathf::Clamp(turnInput, -1.0f, 1.0f);

    // Thrust along the bow.
    body.AddForce(transform().forward() * (moveInput * speed * dt), engine::ForceMode::Acceleration);

    // Engine pitch.
    if (engine::AudioSource* sound = engineSound.get()) {
        // With the throttle at rest the pitch runs down to 0, not to minPitch; from the default
        // 1.5 at 0.1 per second that takes 15 seconds.
        const float target = moveInput > 0.0f ? maxPitch : (moveInput < 0.0f ? minPitch : 0.0f);
        sound->SetPitch(engine::Mathf::MoveTowards(sound->pitch(), target, pitchChangeSpeed * dt));
    }

    // Turning only while moving; otherwise the spin dies out.
    const float moving = body.velocity().magnitude();
    // This is the speed in any direction, so a drifting boat can turn too. At full steering and a
    // step of 0.02 seconds the default turnSpeed gives 1 degree per step.
    if (moving >= kTurnMinSpeed) {
        transform().Rotate(0.0f, turnInput * turnSpeed * dt, 0.0f, engine::Space::Self);
    } else {
        // Each step takes away the share returnSpeed x dt of the spin, 4 percent with the default
        // 2 and a step of 0.02 seconds. The clamp keeps a long step from overshooting zero and
        // reversing the spin.
        body.SetAngularVelocity(engine::Vector3::Lerp(body.angularVelocity(), engine::Vector3::zero(),
                                                      engine::Mathf::Clamp(returnSpeed * dt, 0.0f, 1.0f)));
    }

    // Propellers, with the speed.
    if (Propeller_Left)
        Propeller_Left->Rotate(engine::Vector3::forward(), moving * 3.0f, engine::Space::Self);
    // The opposite sign makes the two propellers counter-rotate: at speed 10 the left turns by 30
    // degrees per step and this one by -30.
    if (Propeller_Right)
        Propeller_Right->Rotate(engine::Vector3::forward(), moving * -3.0f, engine::Space::Self);

    // Written on every driven step, so a value changed during the ride takes effect at once.
    body.SetDrag(drag);
    RideJournal::Moved(gameObject(), moving);
}

}  // namespace MetroSandbox
