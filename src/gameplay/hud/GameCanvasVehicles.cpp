// GameCanvas_Controller: the vehicle buttons (getting out, the helicopter's climb and descent, the
// airplane's engine power), the buttons' scale while riding, the roar, the tutorial hint and the sleep
// effect.

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/BikeController.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/CarController.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MetroSandbox {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetScale(const engine::Ref<engine::GameObject>& object, float scale) {
    if (object) object->transform().SetLocalScale(engine::Vector3::one() * scale);
}

// Null both when there is no hero and when the hero has no current helicopter, so callers need a
// single check.
HelicopterController* CurrentHelicopter() {
    HeroController* hero = HeroController::instance.get();
    return hero ? hero->currentHelicopterController.get() : nullptr;
}

}  // namespace

// The MotoDyn bike is asked first and the simple BikeController only if that one is not being
// driven, so one press leaves one vehicle. With neither ridden nothing happens.
void GameCanvas_Controller::VehicleOut() {
    MotoDyn::MotoDynController* bike = MotoDyn::MotoDynController::Instance.get();
    if (bike && bike->isPlayerDriving)
        bike->Leave();
    else if (BikeController* simple = BikeController::Ridden())
        simple->Leave();
}

// Same order as VehicleOut: the CarComponents car in use comes before the simple CarController.
void GameCanvas_Controller::VehicleCarOut() {
    CarComponents* car = CarComponents::Instance.get();
    if (car && car->inUse())
        car->LeaveCar();
    else if (CarController* simple = CarController::Driven())
        simple->Leave();
}

// In these four names the first direction is the flight direction and the second the button's:
// Up_Down is the climb button going down, Up_Up its release. The flag stays set between the two.
void GameCanvas_Controller::Helicopter_Up_Down() {
    if (HelicopterController* heli = CurrentHelicopter()) heli->isUpPressed = true;
}

void GameCanvas_Controller::Helicopter_Up_Up() {
    if (HelicopterController* heli = CurrentHelicopter()) heli->isUpPressed = false;
}

void GameCanvas_Controller::Helicopter_Down_Down() {
    if (HelicopterController* heli = CurrentHelicopter()) heli->isDownPressed = true;
}

void GameCanvas_Controller::Helicopter_Down_Up() {
    if (HelicopterController* heli = CurrentHelicopter()) heli->isDownPressed = false;
}

// Turns held keys into the same press and release calls the phone buttons make, and only when the
// state changes. An open panel counts as a release: with jump held when the pause opens, `up`
// becomes false and Helicopter_Up_Up ends the climb. It runs under keyboard and mouse only; on a
// phone it would clear a held touch button on the next frame.
void GameCanvas_Controller::FlyWithKeys() {
    HelicopterController* heli = CurrentHelicopter();
    GameManager* manager = GameManager::Instance.get();
    if (!heli || !manager) return;
    const bool up = manager->jumpAction.IsPressed() && !panelUp();
    const bool down = manager->sprintAction.IsPressed() && !panelUp();
    if (up != heli->isUpPressed) up ? Helicopter_Up_Down() : Helicopter_Up_Up();
    if (down != heli->isDownPressed) down ? Helicopter_Down_Down() : Helicopter_Down_Up();
}

void GameCanvas_Controller::Change_Engine() {
    HeroController* hero = HeroController::instance.get();
    AirplaneController* plane = hero ? hero->currentAirplaneController.get() : nullptr;
    if (!plane || !Slider_EnginePower) return;
    // The engine takes whole levels, so the slider is rounded to the nearest: 2.6 gives level 3.
    plane->EngineLevel(engine::Mathf::RoundToInt(Slider_EnginePower->value()));
}

void GameCanvas_Controller::Show_UI_For_Vehicle() {
    for (const auto* button : {&Button_Hit, &Button_Interact, &Button_Jump, &Button_Shield})
        SetScale(*button, 1.0f);
}

// Scales the buttons to nothing and leaves their active state alone, so Show_Button_Hit and
// ShowInteractionText can go on switching that state during the ride. Show_UI_For_Vehicle then
// brings back whichever are active.
void GameCanvas_Controller::Hide_UI_For_Vehicle() {
    for (const auto* button : {&Button_Hit, &Button_Interact, &Button_Jump, &Button_Shield})
        SetScale(*button, 0.0f);
}

// isRoaring blocks further roars until RoarEnd clears it. On an inactive object that routine is
// not started, so the flag is cleared at once; otherwise the roar would stay blocked.
void GameCanvas_Controller::Click_Roar_Button() {
    if (isRoaring) return;
    isRoaring = true;
    HeroController* hero = HeroController::instance.get();
    if (hero && hero->animator) hero->animator->Play(roarAnimationName, 0, 0.0f);
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->roarsfx, 0.5f);
    if (gameObject().activeInHierarchy())
        StartCoroutine(RoarEnd());
    else
        isRoaring = false;
}

engine::Routine GameCanvas_Controller::RoarEnd() {
    co_await engine::WaitForSeconds(kRoarSeconds);
    isRoaring = false;
}

// Started by Start only while the stored "Tutorial" is still 0.
engine::Routine GameCanvas_Controller::TutorialRoutine() {
    co_await engine::WaitForSeconds(kTutorialDelay);
    SetShown(FightTutorial, true);
}

// The flag is saved at once, so the hint does not come back in the next scene.
void GameCanvas_Controller::TutorialEnd() {
    engine::PlayerPrefs::SetInt("Tutorial", 1);
    engine::PlayerPrefs::Save();
    SetShown(FightTutorial, false);
    SetShown(DestroyTutotial, false);
}

engine::Routine GameCanvas_Controller::SleepingEffect() {
    if (Image_Sleeping) Image_Sleeping->gameObject().SetActive(true);
    co_await engine::WaitForSeconds(1.0f);
    // Tested again because the image may have gone during the wait.
    if (Image_Sleeping) Image_Sleeping->gameObject().SetActive(false);
}

}  // namespace MetroSandbox
