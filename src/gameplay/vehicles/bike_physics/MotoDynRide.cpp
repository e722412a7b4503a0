// MotoDynController: getting off, starting and stopping the engine, and which rider model is shown.
#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "frontend/PlayerSave.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"
#include "gameplay/vehicles/bike_physics/RagdollActivator.h"

namespace MotoDyn {

using MetroSandbox::GameCanvas_Controller;
using MetroSandbox::HeroController;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void MotoDynController::OnDisable() {
    // A gear change's short drive block ends with the bike switched off (its routine stops with it).
    driveBlocked_ = false;
}

void MotoDynController::Leave() {
    GetOutVehicle(playerGetOutPoint.get(), true);
}

void MotoDynController::GetOutVehicle(engine::Transform* gettingOutPoint, bool isMotor) {
    isPlayerDriving = false;
    // Got off while down after a crash (the HUD's exit button): the ragdolls go with the bike.
    if (auto* crash = GetComponent<RagdollActivator>(); crash && crash->activated()) crash->DiscardRagdolls();
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (hud) {
        SetShown(hud->HumanControls, true);
        SetShown(hud->BikeControls, false);
        SetShown(hud->HeroControllerObj, true);
        SetShown(hud->TPSCamera, true);
    }
    // The player at the point, with its camera, movement, collider and animation back (HeroController).
    HeroController* hero = HeroController::instance.get();
    if (hero) hero->GetOutVehicle(gettingOutPoint, isMotor);
    if (hud && hud->InteractedVehicle) {
        hud->InteractedVehicle->transform().SetPositionAndRotation(transform().position(),
                                                                   transform().rotation());
        hud->InteractedVehicle->SetActive(true);
    }
    // The radar back on the player (the player controller has made it the HUD's current player and the
    // objective path's start).
    if (hero) {
        if (MetroSandbox::MapAndRadarManager* map = MetroSandbox::MapAndRadarManager::Instance.get()) {
            map->Actor = &hero->transform();
            if (hud && hud->TPSCamera) map->ActorCamera = &hud->TPSCamera->transform();
        }
    }
    engine::Object::Destroy(&gameObject());
}

void MotoDynController::StartBike() {
    canAccelerate = true;
    canTurn = true;
    if (engine::AudioSource* engineSound = bikeAudio.engineSound.get()) engineSound->mute = false;
}

void MotoDynController::StopBike() {
    canAccelerate = false;
    canTurn = false;
    if (engine::AudioSource* engineSound = bikeAudio.engineSound.get()) engineSound->mute = true;
}

void MotoDynController::SelectCharacter() {
    SelectCharacterIndex(PlayerSave::Load().SelectedCharacter);
}

void MotoDynController::SelectCharacterIndex(int Index) {
    if (Players.empty()) return;
    const int count = static_cast<int>(Players.size());
    if (Index < 0 || Index >= count) {
        // A stored selection from another roster (or a damaged store): ride with the first rider.
        engine::Debug::LogWarning(fmt::format(
            "MotoDynController: character {} has no rider model (there are {}); the first one rides", Index,
            count));
        Index = 0;
    }
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* rider = Players[static_cast<std::size_t>(i)].get())
            rider->SetActive(i == Index);
}

}  // namespace MotoDyn
