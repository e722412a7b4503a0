#include "gameplay/vehicles/WaterEffect.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/ThirdPersonController.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/BikeController.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/RideJournal.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MetroSandbox {

namespace {

constexpr double kSwimWatchSeconds = 3.0;
constexpr double kPlayerSplashGap = 1.0;

const char* const kSwallowed[] = {"Airplane", "Bike", "Helicopter", "Car"};

// The object that carries one of the swallowed tags for `collider`: its own object, or its body's.
engine::GameObject* TaggedVehicle(engine::Collider& collider, std::string& tag) {
    engine::GameObject* candidates[2] = {&collider.gameObject(), nullptr};
    if (engine::Rigidbody* body = collider.attachedRigidbody()) candidates[1] = &body->gameObject();
    for (engine::GameObject* go : candidates) {
        if (!go) continue;
        for (const char* t : kSwallowed) {
            if (go->CompareTag(t)) {
                tag = t;
                return go;
            }
        }
    }
    return nullptr;
}

// The parked vehicle the one in use was made from goes down with it: hidden, and destroyed so that no exit
// sequence brings it back.
void LoseOriginal(engine::GameObject* original, const engine::GameObject& sunk) {
    if (!original || original == &sunk) return;
    original->SetActive(false);
    engine::Object::Destroy(original);
}

// What the car's exit hands back after its wait, handed back now: a car switched off never gets there.
void HandBackToPlayer(GameCanvas_Controller& hud) {
    if (MapAndRadarManager* map = MapAndRadarManager::Instance.get()) {
        if (hud.HeroControllerObj) map->Actor = &hud.HeroControllerObj->transform();
        if (hud.TPSCamera) map->ActorCamera = &hud.TPSCamera->transform();
    }
    hud.CurrentPlayer = hud.HeroControllerObj;
    ObjectiveManager* objectives = ObjectiveManager::instance.get();
    if (objectives && objectives->pathdraw && hud.CurrentPlayer)
        objectives->pathdraw->startPoint = &hud.CurrentPlayer->transform();
}

}  // namespace

void WaterEffect::Start() {
    if (!surface) surface = GetComponentInChildren<engine::MeshRenderer>(true);
}

void WaterEffect::Update() {
    if (engine::MeshRenderer* renderer = surface.get())
        if (renderer->sharedMaterial())
            renderer->sharedMaterial()->SetMainTextureOffset(
                engine::Vector2(static_cast<float>(engine::Time::time) * scrollSpeed, 0.0f));
    if (watching_.empty()) return;
    HeroController* hero = HeroController::instance.get();
    ThirdPersonController* motor = hero ? hero->thirdPersonController.get() : nullptr;
    const double now = engine::Time::time;
    std::erase_if(watching_, [&](const Watch& w) {
        if (motor && motor->isSwimming) {
            RideJournal::PlayerSwimming(w.entry);
            return true;
        }
        return now > w.until;
    });
}

void WaterEffect::OnTriggerEnter(engine::Collider& other) {
    std::string tag;
    if (engine::GameObject* vehicle = TaggedVehicle(other, tag)) {
        if (vehicle->activeInHierarchy()) {
            if (splashPrefab.valid())
                engine::Instantiate(splashPrefab, other.transform().position(),
                                    engine::Quaternion::identity());
            Swallow(*vehicle, tag);
        }
        return;
    }
    if (other.gameObject().CompareTag("Player") && !other.isTrigger() && splashPrefab.valid() &&
        engine::Time::time - lastPlayerSplash_ > kPlayerSplashGap) {
        lastPlayerSplash_ = engine::Time::time;
        engine::Instantiate(splashPrefab, other.transform().position(), engine::Quaternion::identity());
    }
}

void WaterEffect::Swallow(engine::GameObject& object, const std::string& tag) {
    if (!object.activeInHierarchy()) return;  // already swallowed (each of its colliders enters)
    HeroController* hero = HeroController::instance.get();
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    bool inUse = false;
    bool takenOut = false;

    if (tag == "Airplane" || tag == "Helicopter") {
        auto* plane = tag == "Airplane" ? object.GetComponent<AirplaneController>() : nullptr;
        auto* heli = tag == "Helicopter" ? object.GetComponent<HelicopterController>() : nullptr;
        if (plane) {
            inUse = plane->isInUse || (hero && hero->currentAirplaneController.get() == plane);
            takenOut = plane->Evacuate();
        } else if (heli) {
            inUse = heli->isInUse || (hero && hero->currentHelicopterController.get() == heli);
            takenOut = heli->Evacuate();
        }
        inUse = inUse || takenOut;
        object.SetActive(false);
    } else if (tag == "Bike") {
        auto* moto = object.GetComponent<MotoDyn::MotoDynController>();
        auto* simple = object.GetComponent<BikeController>();
        // The motorbike the player rides, or the simple bike (the player is parented to it: switched off
        // with the player aboard, the player would go with it).
        inUse = (moto && moto->isPlayerDriving && MotoDyn::MotoDynController::Instance.get() == moto) ||
                (simple && BikeController::Ridden() == simple);
        engine::GameObject* original = inUse && hud ? hud->InteractedVehicle.get() : nullptr;
        if (inUse && hud) {
            hud->InteractedVehicle.reset();  // the bike's exit would put it back where the bike is
            hud->VehicleOut();
            takenOut = true;
        }
        object.SetActive(false);
        LoseOriginal(original, object);
    } else if (tag == "Car") {
        // The car the player drives is the HUD's CurrentPlayer until its exit has handed everything back.
        inUse = hud && hud->CurrentPlayer.get() == &object;
        engine::GameObject* original = inUse ? hud->InteractedVehicle.get() : nullptr;
        if (inUse) {
            hud->InteractedVehicle.reset();  // the exit would show it again where the car is
            if (auto* car = object.GetComponent<CarComponents>())
                car->LeaveCar();  // the player at the car's exit point, back on foot (nothing when leaving)
            else
                hud->VehicleCarOut();
            HandBackToPlayer(*hud);
            takenOut = true;
        }
        object.SetActive(false);
        LoseOriginal(original, object);
        // A drivable copy never comes back: its exit, cut short by the switch-off, would never destroy it.
        if (object.GetComponent<CarComponents>()) engine::Object::Destroy(&object);
    }

    // What the player stood beside went under: forget it.
    if (hero && hero->InteractedItem.get() == &object) hero->ClearInteraction();

    const int entry = RideJournal::Swallowed(object, tag, inUse, takenOut);
    if (takenOut) watching_.push_back({entry, engine::Time::time + kSwimWatchSeconds});
}

}  // namespace MetroSandbox
