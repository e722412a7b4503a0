/*
 * Turns the state of the live scene at the moment of the call into one ordered JSON object. The
 * player's fields come near the front, with a short state picked by priority, followed by arrays
 * of characters and doors that are written whether or not a player exists. Nothing is kept between
 * calls, and a player reference that is unset becomes an empty string or false, so its key stays
 * present.
 */
#include "gameplay/player/PlayerReport.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "gameplay/combat/CivilianController.h"
#include "gameplay/combat/MeleeEnemyController.h"
#include "gameplay/combat/ShooterEnemyController.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/Human.h"
#include "gameplay/player/PlayerAutopilot.h"
#include "gameplay/player/ThirdPersonController.h"
#include "gameplay/vehicles/DoorScript.h"

namespace MetroSandbox {

namespace {

// Rounds to three decimals. The value is widened to double first, so the result prints short:
// 1.23456 becomes 1234.56, then 1235, then 1.235, where a float quotient would drag its extra
// digits into the JSON.
double Rounded(float value) {
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

// The first match wins, so the order is the priority: a hero with no health left reads "dead" even
// while its object is inactive, and one that is hit in mid-swing reads "swinging". An inactive
// object is taken to mean that the player is in a vehicle.
const char* StateOf(const HeroController& hero) {
    if (hero.Health <= 0) return "dead";
    if (!hero.gameObject().activeInHierarchy()) return "driving";
    if (hero.isRidingParented()) return "riding";
    const ThirdPersonController* motor = hero.thirdPersonController.get();
    if (motor && motor->isSwimming) return "swimming";
    if (hero.isHitting) return "swinging";
    if (hero.gettingHit) return "hit stun";
    if (hero.isFalling) return "falling";
    return "on foot";
}

}  // namespace

nlohmann::ordered_json PlayerReport::EndState() {
    nlohmann::ordered_json out;
    out["scene"] = engine::SceneManager::GetActiveScene().name;
    HeroController* hero = HeroController::instance.get();
    out["present"] = hero != nullptr;
    if (hero) {
        const engine::Vector3 p = hero->transform().position();
        out["state"] = StateOf(*hero);
        out["position"] = {Rounded(p.x), Rounded(p.y), Rounded(p.z)};
        out["health"] = hero->Health;
        out["totalHealth"] = hero->TotalHealth;
        out["coin"] = hero->Coin;
        out["character"] = hero->bodyVisual ? hero->bodyVisual->name : "";
        out["weapon"] = std::string(WeaponTypeName(hero->currentWeaponType));
        out["weaponDrawn"] = hero->WeaponsonHands;
        const ThirdPersonController* motor = hero->thirdPersonController.get();
        // A hero without a motor reads as not swimming, and one without a capsule as not grounded.
        out["swimming"] = motor && motor->isSwimming;
        out["grounded"] = hero->characterController && hero->characterController->isGrounded();
        out["keys"] = hero->Keys_Grabbed;
        out["interactedItem"] = hero->InteractedItem ? hero->InteractedItem->name : "";
        out["interactedItemType"] = std::string(ItemTypeName(hero->InteractedItemType));
        out["aiming"] = AdvancedTPSCamera::Instance && AdvancedTPSCamera::Instance->aimingMode;
        out["swingsLanded"] = hero->swingsLanded();
        out["lastSwingDamage"] = hero->lastSwingDamage();
    }
    // Made an array explicitly, since a default JSON value is null: a scene with no such
    // characters then reports [] and not null. The doors below do the same.
    nlohmann::ordered_json characters = nlohmann::ordered_json::array();
    for (Human* human : engine::FindObjectsOfType<Human>(true)) {
        // Enemies and civilians have their own sections (NpcReport).
        if (dynamic_cast<MeleeEnemyController*>(human) || dynamic_cast<ShooterEnemyController*>(human) ||
            dynamic_cast<CivilianController*>(human))
            continue;
        nlohmann::ordered_json entry;
        entry["name"] = human->gameObject().name;
        entry["health"] = human->Health;
        entry["totalHealth"] = human->TotalHealth;
        characters.push_back(std::move(entry));
    }
    out["characters"] = std::move(characters);
    nlohmann::ordered_json doors = nlohmann::ordered_json::array();
    for (DoorScript* door : engine::FindObjectsOfType<DoorScript>(true)) {
        nlohmann::ordered_json entry;
        entry["name"] = door->gameObject().name;
        entry["isLocked"] = door->isLocked;
        entry["isOpened"] = door->isOpened;
        doors.push_back(std::move(entry));
    }
    out["doors"] = std::move(doors);
    if (PlayerAutopilot* pilot = engine::FindObjectOfType<PlayerAutopilot>(true))
        out["autopilot"] = pilot->ToJson();
    return out;
}

}  // namespace MetroSandbox
