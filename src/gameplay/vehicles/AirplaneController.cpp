/*
 * Flies the airplane by writing its rigidbody's velocity and its rotation, and moves the player in
 * and out of it. Board() resets the flight state and enables the component. The slider then sets
 * CacheTopSpeed through EngineLevel(), Update() eases Speed towards it and steers, and
 * FixedUpdate() chooses the gravity. Leave(), Evacuate() and Explode() share TakePlayerOut() for
 * the player and the HUD, and each ends the use itself.
 */
#include "gameplay/vehicles/AirplaneController.h"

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
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/SimpleJoystick.h"
#include "gameplay/vehicles/AirplaneGunController.h"
#include "gameplay/vehicles/RideJournal.h"

namespace MetroSandbox {

namespace {

constexpr float kDefaultSliderMax = 150.0f;

// Walks up from the hero's parent, so a hero attached to a child of the vehicle counts as aboard
// too.
bool PlayerAboard(const HeroController& hero, const engine::Transform& vehicle) {
    for (const engine::Transform* t = hero.transform().parent(); t != nullptr; t = t->parent())
        if (t == &vehicle) return true;
    return false;
}

engine::Slider* PowerSlider() {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    return hud ? hud->Slider_EnginePower.get() : nullptr;
}

}  // namespace

float AirplaneController::SliderMax() {
    engine::Slider* slider = PowerSlider();
    // A missing slider or a maximum of 0 falls back to 150, so Update() can divide by the result.
    return slider && slider->maxValue() > 0.0f ? slider->maxValue() : kDefaultSliderMax;
}

void AirplaneController::Awake() {
    if (!body) body = GetComponent<engine::Rigidbody>();
}

void AirplaneController::Start() {
    if (engine::AudioSource* loop = EngineSound_source.get()) {
        loop->playOnAwake = false;
        loop->SetClip(EngineSound_Jet_clip);
        loop->loop = true;
        loop->SetVolume(0.0f);
    }
}

void AirplaneController::LeaveFromGetOn() {
    if (!isInUse || isLeaving()) return;
    if (HeroController* hero = HeroController::instance.get())
        hero->GetOutVehicle(playerGetOutPoint.get(), true);
    // Leave() asks for the exit again only if the player still counts as aboard, then ends the
    // use.
    Leave();
}

void AirplaneController::Board() {
    HeroController* hero = HeroController::instance.get();
    if (!hero) return;
    hero->GetOnVehicle(&transform(), false);
    if (!PlayerAboard(*hero, transform())) return;  // the player walked off meanwhile: nothing boards
    // Values left from an earlier flight would start the airplane at its old speed and keep the
    // starter silent, since that sound needs last_rpm at 0.
    Speed = 0.0f;
    CacheTopSpeed = 0.0f;
    last_rpm = 0.0f;
    if (engine::Rigidbody* b = body.get()) {
        b->SetVelocity(engine::Vector3::zero());
        b->SetAngularVelocity(engine::Vector3::zero());
        b->SetUseGravity(true);
    }
    // This height becomes the floor that Update() enforces: boarded at 40 m, the airplane is held
    // at 40 m or above for the whole flight.
    minYPos = transform().position().y;
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get(); camera && cameraTarget)
        camera->viewTarget = cameraTarget;
    SetEnabled(true);
    hero->currentAirplaneController = this;
    // The gun fires only while its airplane is flown: enabled on a parked airplane, the left mouse button
    // would launch its missiles whenever the player clicks anywhere in the city.
    if (canFire && airplaneGunController) airplaneGunController->SetEnabled(true);
    RideJournal::Boarded(gameObject(), "airplane");
    StartToUse(true);
    if (engine::Slider* slider = PowerSlider()) {
        slider->SetValueWithoutNotify(0.0f);  // the slider shows the target speed, 0 at boarding
        slider->gameObject().SetActive(true);
    }
}

void AirplaneController::OnStartToUse(bool use) {
    // Leave() and Evacuate() bring these buttons back.
    if (use && canFire) SetPhoneCombatButtons(false);
}

void AirplaneController::Leave() {
    if (!isInUse || isLeaving()) return;
    TakePlayerOut(playerGetOutPoint.get(), false);
    RideJournal::Left(gameObject(), "left");
    StartToUse(false);
    SetPhoneCombatButtons(true);
}

bool AirplaneController::Evacuate() {
    HeroController* hero = HeroController::instance.get();
    // Either sign is enough, the parent chain or the hero's own record, so a player halfway
    // through boarding or leaving is covered as well.
    const bool aboard =
        hero && (PlayerAboard(*hero, transform()) || hero->currentAirplaneController.get() == this);
    if (aboard) {
        TakePlayerOut(playerGetOutPoint.get(), false);
        SetPhoneCombatButtons(true);
    }
    RideJournal::Left(gameObject(), "sunk");
    isInUse = false;  // switched off next, its start-to-use routine would never finish
    return aboard;
}

// Leaves isInUse and the journal to the callers. The hero is asked to get out only when aboard,
// but the airplane's parts are switched off either way.
void AirplaneController::TakePlayerOut(engine::Transform* at, bool isMotor) {
    HeroController* hero = HeroController::instance.get();
    if (hero && (PlayerAboard(*hero, transform()) || hero->currentAirplaneController.get() == this))
        hero->GetOutVehicle(at, isMotor);  // without a point: where the airplane is
    SetEnabled(false);
    if (engine::Rigidbody* b = body.get()) b->SetUseGravity(true);
    if (engine::AudioSource* loop = EngineSound_source.get()) {
        loop->SetPitch(0.0f);
        loop->Stop();
    }
    if (airplaneGunController) airplaneGunController->SetEnabled(false);
    if (engine::Slider* slider = PowerSlider()) slider->gameObject().SetActive(false);
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) {
        hud->CurrentPlayer = hud->HeroControllerObj;
        ObjectiveManager* objectives = ObjectiveManager::instance.get();
        // Moves the start of the drawn route to the hero, so it does not stay with an airplane
        // left behind.
        if (objectives && objectives->pathdraw && hud->CurrentPlayer)
            objectives->pathdraw->startPoint = &hud->CurrentPlayer->transform();
    }
}

void AirplaneController::EngineLevel(int power) {
    CacheTopSpeed = static_cast<float>(power);
    // Judged by the present Speed, not the new power: a first push from standstill stops the
    // smoke, and it starts with a later slider change made above 5.
    const bool smoking = Speed > 5.0f;
    for (const auto& smoke : CurrentSmokeParticle) {
        if (engine::ParticleSystem* ps = smoke.get()) {
            if (smoking)
                ps->Play();
            else
                ps->Stop();
        }
    }
}

void AirplaneController::StopSounds() {
    if (EngineSound_source) EngineSound_source->Stop();
    if (EngineStarter_source) EngineStarter_source->Stop();
}

// The order matters: Speed is eased, then the height floor applied, then the velocity taken from
// the nose, so a turn made in steps 7 and 8 reaches the velocity on the next frame. Speed closes
// the fraction dt of its gap: from 0 towards 100, a 0.02 s frame brings it to 2.
void AirplaneController::Update() {
    if (!isInUse || exploded_) return;
    const float dt = engine::Time::deltaTime;
    GameManager* manager = GameManager::Instance.get();
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    const bool panelUp = hud && hud->panelUp();

    // 1. Getting out (the rest of the frame still runs).
    if (GameManager::UsesKeyboardMouse() && manager && !panelUp &&
        manager->interactAction.WasReleasedThisFrame())
        Leave();

    // 2. Input: the engine power from Space and Shift (the slider reports its change to EngineLevel).
    if (GameManager::UsesKeyboardMouse()) {
        if (manager && !panelUp) {
            engine::Slider* slider = PowerSlider();
            // Space wins when both keys are held; a 0.02 s frame moves the slider by 1.
            if (slider && manager->jumpAction.IsPressed())
                slider->SetValue(slider->value() + kSliderRate * dt);
            else if (slider && manager->sprintAction.IsPressed())
                slider->SetValue(slider->value() - kSliderRate * dt);
            hMove = manager->moveAction.ReadValue<engine::Vector2>();
        }
    } else if (SimpleJoystick* stick = SimpleJoystick::Instance.get()) {
        hMove =
            engine::Vector2(stick->HorizontalValue, invertY ? -stick->VerticalValue : stick->VerticalValue);
    } else {
        hMove = engine::Vector2::zero();
    }
    // Keeps the yaw rate within RotationSpeed and the bank and pitch targets within TiltAmount,
    // whatever the input reports.
    hMove = engine::Vector2(engine::Mathf::Clamp(hMove.x, -1.0f, 1.0f),
                            engine::Mathf::Clamp(hMove.y, -1.0f, 1.0f));

    // 3. The speed follows the target.
    Speed = engine::Mathf::Lerp(Speed, CacheTopSpeed, engine::Mathf::Clamp(dt, 0.0f, 1.0f));

    // 4. Never below the height it was boarded at.
    engine::Transform& t = transform();
    engine::Rigidbody* b = body.get();
    engine::Vector3 position = t.position();
    if (position.y < minYPos) {
        position.y = minYPos;
        t.SetPosition(position);
        // Without cancelling the fall, gravity would keep building up downward speed against the
        // floor while the airplane is too slow to fly.
        if (b) {
            engine::Vector3 v = b->velocity();
            v.y = 0.0f;
            b->SetVelocity(v);
        }
    }

    // 5. Flying: the velocity along the nose, the engine heard.
    engine::AudioSource* loop = EngineSound_source.get();
    if (Speed > kFlySpeed) {
        const float sliderMax = SliderMax();
        if (loop) {
            // With a slider maximum of 150, a Speed of 75 gives volume and pitch 0.5; only the
            // volume is capped at 1.
            loop->SetVolume(std::min(Speed / sliderMax, 1.0f));
            loop->SetPitch(Speed / sliderMax);
            loop->loop = true;
            if (!loop->isPlaying()) loop->Play();
        }
        if (b) b->SetVelocity(t.forward() * Speed);
    } else if (loop) {
        // Muted rather than stopped, so a loop already running is simply heard again once Speed
        // passes 10.
        loop->SetVolume(0.0f);
    }
    if (b) RideJournal::Moved(gameObject(), b->velocity().magnitude());

    // 6. No steering below a target of 5.
    if (CacheTopSpeed < kSteerSpeed) return;

    // 7. Yaw about its own up axis.
    t.Rotate(0.0f, hMove.x * RotationSpeed * dt, 0.0f, engine::Space::Self);

    // 8. Bank and pitch, smoothed.
    const float blend = engine::Mathf::Clamp(dt * Smooth, 0.0f, 1.0f);
    // With TiltAmount 30, full right input aims for -30; at 0.02 s and Smooth 5 the blend is 0.1,
    // so the first frame gives -3. With the input released both angles ease back to 0.
    tiltAroundZ = engine::Mathf::Lerp(tiltAroundZ, -TiltAmount * hMove.x, blend);
    tiltAroundX = engine::Mathf::Lerp(tiltAroundX, TiltAmount * hMove.y, blend);
    // Uses the present yaw, which step 7 has just changed, so smoothing the bank and pitch does
    // not pull the heading back.
    const engine::Quaternion wanted = engine::Quaternion::Euler(tiltAroundX, t.eulerAngles().y, tiltAroundZ);
    t.SetRotation(engine::Quaternion::Slerp(t.rotation(), wanted, blend));

    // 9. The starter plays when the engine starts turning.
    if (last_rpm == 0.0f && Speed > 0.0f && EngineStarter_source && EngineStart_Jet_clip)
        EngineStarter_source->PlayOneShot(EngineStart_Jet_clip, 1.0f);
    // The return for targets below 5 skips this line, so after boarding the starter waits for the
    // first frame with a higher target; the positive Speed stored here then keeps it from
    // repeating.
    last_rpm = Speed;
}

void AirplaneController::FixedUpdate() {
    if (!isInUse || exploded_) return;
    engine::Rigidbody* b = body.get();
    if (!b) return;
    if (CacheTopSpeed > kFlySpeed && Speed < kFlySpeed) return;  // still accelerating: as it was
    if (Speed > kFlySpeed) {
        // The body's own gravity gives way to a fixed downward acceleration that does not depend
        // on its mass. Update() rewrites the velocity along the nose, so this pull does not add up
        // into a fall.
        b->SetUseGravity(false);
        b->AddForce(engine::Vector3(0.0f, -9.81f, 0.0f), engine::ForceMode::Acceleration);
    } else if (Speed < kFlySpeed) {
        b->SetUseGravity(true);
    }
}

void AirplaneController::OnCollisionEnter(engine::Collision& collision) {
    if (exploded_ || !collision.collider) return;
    const bool player = collision.collider->gameObject().CompareTag("Player");
    const bool ground = collision.collider->gameObject().CompareTag("Ground");
    // Rolling from one piece of ground onto the next (a runway laid on the field) drops the contact for a
    // moment; touching ground again within kGroundGrace is the same roll, not a hard first touch.
    const bool stillRolling = ground && engine::Time::time - groundLeftAt_ <= kGroundGrace;
    // A wall met in the air at 25 m/s explodes the airplane, while the same hit at 15 m/s, or with
    // IsOnGround already set, does not.
    if (!IsOnGround && !stillRolling && !player && collision.relativeVelocity.magnitude() > kCrashSpeed) {
        Explode();
        return;
    }
    if (ground) IsOnGround = true;
}

void AirplaneController::OnCollisionExit(engine::Collision& collision) {
    // Starts the grace period: ground left at 10.0 s and touched at 10.2 s is still the same roll,
    // but at 10.5 s a hard touch counts as a crash.
    if (IsOnGround && collision.collider && collision.collider->gameObject().CompareTag("Ground"))
        groundLeftAt_ = engine::Time::time;
    IsOnGround = false;
}

void AirplaneController::Explode() {
    // Set first, so further collisions before the object is destroyed return at once, as do
    // Update() and FixedUpdate().
    exploded_ = true;
    HeroController* hero = HeroController::instance.get();
    // Only the airplane the player is in hurts them; one they left, or never boarded, explodes alone.
    const bool killsPlayer = hero && hero->currentAirplaneController.get() == this;
    // The player must be out from under this transform before the airplane is destroyed. No exit
    // point is given, so they come out at the wreck.
    if (hero && (killsPlayer || PlayerAboard(*hero, transform()))) TakePlayerOut(nullptr, false);
    RideJournal::Left(gameObject(), "crashed");
    // The damage equals the hero's whole current Health. killsPlayer was read before the exit, so
    // getting out cannot change the answer.
    if (killsPlayer) hero->GetDamagePlayer(hero->Health);
    if (BodyExplosionParticle.valid())
        engine::Instantiate(BodyExplosionParticle, transform().position(), engine::Quaternion::identity());
    for (const auto& smoke : CurrentSmokeParticle)
        if (engine::ParticleSystem* ps = smoke.get()) ps->Stop();
    StopSounds();
    isInUse = false;
    engine::Object::Destroy(&gameObject(), 0.1f);
}

}  // namespace MetroSandbox
