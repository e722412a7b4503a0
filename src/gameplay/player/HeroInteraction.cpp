// HeroController, interaction: what the player touches (trigger contacts of `cold`), the prompt, and the
// interact dispatch by ItemType.
#include "gameplay/player/HeroController.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/combat/AmmoScript.h"
#include "gameplay/combat/CashScript.h"
#include "gameplay/combat/MedkitScript.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/MeatScript.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/BikeController.h"
#include "gameplay/vehicles/BoatController.h"
#include "gameplay/vehicles/CarController.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/DoorScript.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/InteractionObject.h"
#include "gameplay/vehicles/KeyScript.h"

namespace MetroSandbox {

using engine::GameObject;

// ---- interaction detection

void HeroController::ShowPrompt(const char* suffix) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (!hud) return;
    // Without a GameManager the prompt falls back to E. Suffixes must begin with a space, since
    // they are appended directly to the key name.
    const engine::KeyCode key =
        GameManager::Instance ? GameManager::Instance->Keycode_Interact : engine::KeyCode::E;
    hud->ShowInteractionText("PRESS " + std::string(engine::KeyCodeName(key)) + suffix);
}

// Sorts a new contact by tag. Things to interact with are remembered in InteractedItem and
// InteractedItemType, the newest replacing the one before; pickups act at once and leave both
// untouched.
void HeroController::OnTriggerEnter(engine::Collider& other) {
    if (Health <= 0) return;
    GameObject& object = other.gameObject();
    struct Row {
        const char* tag;
        ItemType type;
        const char* suffix;
    };
    static constexpr Row kRows[] = {
        {"Door", ItemType::Door, " TO OPEN"},           {"Bed", ItemType::Bed, " TO SLEEP"},
        {"Boat", ItemType::Boat, " TO GET ON"},         {"Helicopter", ItemType::Helicopter, " TO GET ON"},
        {"Airplane", ItemType::Airplane, " TO GET ON"}, {"Car", ItemType::Car, " TO GET ON"},
        {"Bike", ItemType::Bike, " TO GET ON"},
    };
    // No prompt is shown, because interact does nothing with people. They are recorded so that
    // DamageByBaseBall knows whom the bat can reach.
    if (object.CompareTag("Character") || object.CompareTag("Enemy")) {
        InteractedItem = &object;
        InteractedItemType = ItemType::Character;
        return;
    }
    // The first row whose tag matches settles both the type and the prompt. CheckInteractionInputs
    // later switches on that type, so a new kind needs a row here, a case there and a row in the
    // table of OnTriggerExit.
    for (const Row& row : kRows) {
        if (!object.CompareTag(row.tag)) continue;
        InteractedItem = &object;
        InteractedItemType = row.type;
        ShowPrompt(row.suffix);
        return;
    }
    if (object.CompareTag("Item")) {
        InteractedItem = &object;
        if (object.GetComponent<KeyScript>()) InteractedItemType = ItemType::Key;
        ShowPrompt(" TO INTERACT");
        return;
    }
    // Medkits, ammo, cash and meat are collected by walking into them, without a key press. An
    // object that has the tag but not the script is ignored.
    if (object.CompareTag("Medkit")) {
        if (auto* medkit = object.GetComponent<MedkitScript>()) medkit->Get();
    } else if (object.CompareTag("Ammo")) {
        if (auto* ammo = object.GetComponent<AmmoScript>()) ammo->Get();
    } else if (object.CompareTag("Cash")) {
        if (auto* cash = object.GetComponent<CashScript>()) cash->Get();
    } else if (object.CompareTag("Meat")) {
        if (auto* meat = object.GetComponent<MeatScript>()) meat->Get();
    }
}

void HeroController::OnTriggerExit(engine::Collider& other) {
    // While riding a boat, helicopter or airplane the switched-off capsule reports leaving the vehicle's
    // volume; the interaction keeps naming the vehicle, so that interact reaches it again to get off. While
    // driving a car or bike the player object is off and its exits are as stale: getting off the bike needs
    // the interaction to still name it. Getting off clears the interaction (BackOnFoot).
    if (ridingParented_ || !gameObject().activeInHierarchy()) return;
    GameObject& object = other.gameObject();
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    // The item is dropped only if the remembered type is Character, so walking away from a
    // passer-by does not erase a vehicle or door recorded since.
    if (object.CompareTag("Character")) {
        if (InteractedItemType == ItemType::Character) InteractedItem.reset();
        if (hud) hud->HideInteractionText(false);
        InteractedItemType = ItemType::None;
        return;
    }
    // Enemies are stored under ItemType::Character on entry, so that is the type compared here.
    // The prompt is left alone, as touching an enemy never showed one.
    if (object.CompareTag("Enemy")) {
        if (InteractedItemType == ItemType::Character) InteractedItem.reset();
        InteractedItemType = ItemType::None;
        return;
    }
    // Mirrors the table of OnTriggerEnter without the prompts, plus a row for Item, whose contacts
    // are recorded as Key when they carry a KeyScript. A tag missing here would stay the current
    // interaction after the player has walked away.
    static constexpr std::pair<const char*, ItemType> kRows[] = {
        {"Item", ItemType::Key},
        {"Door", ItemType::Door},
        {"Bed", ItemType::Bed},
        {"Airplane", ItemType::Airplane},
        {"Helicopter", ItemType::Helicopter},
        {"Boat", ItemType::Boat},
        {"Car", ItemType::Car},
        {"Bike", ItemType::Bike},
    };
    for (const auto& [tag, type] : kRows) {
        if (!object.CompareTag(tag)) continue;
        // Compares kinds, not objects: leaving a door while a car is remembered does not reset
        // InteractedItem.
        if (InteractedItemType == type) InteractedItem.reset();
        if (hud) hud->HideInteractionText(false);
        InteractedItemType = ItemType::None;
        return;
    }
}

// Called from Update when the interact key is released with no panel up. It dispatches on the type
// stored at contact time, then looks for the matching script, so an object lacking that script
// gets no action.
void HeroController::CheckInteractionInputs() {
    GameObject* item = InteractedItem.get();
    if (!item) return;
    // Interact is ignored while aiming, so the player cannot board a vehicle or open a door in the
    // middle of a shot.
    if (AdvancedTPSCamera::Instance && AdvancedTPSCamera::Instance->aimingMode) return;
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    // The argument tells the HUD whether the prompt goes away because a ride begins: boats, cars,
    // aircraft and bikes pass true, the other cases false. A scene without a HUD is tolerated.
    auto hide = [hud](bool forRiding) {
        if (hud) hud->HideInteractionText(forRiding);
    };
    switch (InteractedItemType) {
        case ItemType::Key:
            hide(false);
            // The two scripts are independent, and an item may carry either or both. The objective
            // is told before the key is grabbed.
            if (auto* checker = item->GetComponent<ObjectiveChecker>()) checker->Collected();
            if (auto* key = item->GetComponent<KeyScript>()) key->GrabIt();
            break;
        case ItemType::Door:
            if (auto* door = item->GetComponent<DoorScript>()) door->TryToOpen();
            hide(false);
            break;
        // OnTriggerExit leaves the interaction in place during a ride, so on a boat the next
        // interact arrives at this same case and calls GetOn again; the helicopter and airplane
        // cases work the same way.
        case ItemType::Boat:
            if (auto* boat = item->GetComponent<BoatController>()) boat->GetOn();
            hide(true);
            break;
        case ItemType::Car:
            // CarInteraction is preferred, and a plain CarController is used only when there is
            // none, so a car with both is boarded once. Bikes follow the same pattern with
            // InteractionObject and BikeController.
            if (auto* car = CarInteraction::Of(item))
                car->GetOn();
            else if (auto* simpleCar = item->GetComponent<CarController>())
                simpleCar->GetOn();
            hide(true);
            break;
        case ItemType::Helicopter:
            if (auto* helicopter = item->GetComponent<HelicopterController>()) helicopter->GetOn();
            hide(true);
            break;
        case ItemType::Airplane:
            if (auto* airplane = item->GetComponent<AirplaneController>()) airplane->GetOn();
            hide(true);
            break;
        case ItemType::Bed:
            hide(false);
            break;
        case ItemType::Bike:
            if (auto* bike = item->GetComponent<InteractionObject>())
                bike->GetOn();
            else if (auto* simpleBike = item->GetComponent<BikeController>())
                simpleBike->GetOn();
            hide(true);
            break;
        // Reached for Character and None: a remembered person is a target for the bat, not
        // something to interact with.
        default:
            break;
    }
}

// Switching the collider off ends its current contacts, so whatever the player still touches can
// be reported anew once it is on again. It always finishes enabled, even if it was off before the
// call.
void HeroController::ResetCollider() {
    if (!cold) return;
    cold->SetEnabled(false);
    cold->SetEnabled(true);
}

}  // namespace MetroSandbox
