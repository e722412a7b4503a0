#include "gameplay/player/HeroController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "gameplay/combat/AmmoScript.h"
#include "gameplay/combat/CashScript.h"
#include "gameplay/combat/FireScript.h"
#include "gameplay/combat/MedkitScript.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/InventoryManager.h"
#include "gameplay/hud/InventoryUIController.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/CharacterWeaponSelector.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/Human.h"
#include "gameplay/player/MeatScript.h"
#include "gameplay/player/ThirdPersonController.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/AirplaneGunController.h"
#include "gameplay/vehicles/BoatController.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/DoorScript.h"
#include "gameplay/vehicles/DrivableCar.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/HelicopterGunController.h"
#include "gameplay/vehicles/InteractionObject.h"
#include "gameplay/vehicles/KeyScript.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MetroSandbox {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Ref;
using engine::Vector3;

engine::Ref<HeroController> HeroController::instance;

namespace {

constexpr int kAimLayer = 2;

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string CharKey(int index, const char* what) {
    return fmt::format("Char_{}_{}", index, what);
}

// A stored float that must be finite and, for sizes, positive; anything else gives `fallback` with a warning.
float StoredFloat(const std::string& key, float fallback, bool positive) {
    const float value = PlayerPrefs::GetFloat(key, fallback);
    if (std::isfinite(value) && (!positive || value > 0.0f)) return value;
    engine::Debug::LogWarning(
        fmt::format("HeroController: stored \"{}\" is not a usable value; using {}", key, fallback));
    return fallback;
}

}  // namespace

// ---- lifecycle

void HeroController::Awake() {
    instance = this;
    TotalHealth = static_cast<float>(Health);
    InitPlayer();
    mouseAction = engine::InputAction("PlayerFire", engine::InputActionType::Button, "<Mouse>/leftButton");
    mouseAction.Enable();
    // Raised by the swing animations at the moment the bat connects.
    RegisterMessage("DamageByBaseBall", std::function<void()>([this] { DamageByBaseBall(); }));
}

void HeroController::InitPlayer() {
    animator = GetComponent<engine::Animator>();
    cold = GetComponent<engine::Collider>();
    Coin = PlayerPrefs::GetInt("GameCash", 0);
}

void HeroController::Start() {
    SelectCharacter();
    if (!PlayerPrefs::HasKey("FirstSession")) PlayerPrefs::SetInt("FirstSession", 1);
    LoadScaleAndCamera();
    RefreshProperties();
    characterController = GetComponent<engine::CharacterController>();
    if (auto* motor = GetComponent<ThirdPersonController>()) thirdPersonController = motor;
    SetWalkSpeeds(Speed, SprintSpeed);
    LoadGrabbedKey();
    GrabWeapon(WeaponType::BaseballBat);
}

void HeroController::OnDisable() {
    // Switching the object off (getting into a car or onto a bike) stops this component's routines: end what
    // they would have ended, so the player is not left swinging, stunned or growing for good.
    if (!gameObject().activeInHierarchy()) EndCutRoutines();
}

void HeroController::OnEnable() {
    if (isHitting && !cutSpeedRoutine_.running()) {
        isHitting = false;
        RestoreSpeeds();
    }
    if (gettingHit && !hitStunRoutine_.running()) {
        gettingHit = false;
        RestoreSpeeds();
    }
}

void HeroController::EndCutRoutines() {
    StopCoroutine(cutSpeedRoutine_);
    StopCoroutine(hitStunRoutine_);
    const bool frozen = isHitting || gettingHit;
    isHitting = false;
    gettingHit = false;
    isScaling = false;
    if (frozen) RestoreSpeeds();
}

void HeroController::Update() {
    if (Health <= 0 || gettingHit) return;
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (!InteractedItem && hud) hud->HideInteractionText(false);

    GameManager* manager = GameManager::Instance.get();
    if (manager && manager->controllerType == ControllerType::KeyboardMouse) {
        if (manager->interactAction.WasReleasedThisFrame()) CheckInteractionInputs();
        CheckWeaponSwitchInputs();
        const bool inventoryShown = hud && hud->Panel_Inventory && hud->Panel_Inventory->activeSelf();
        if (mouseAction.IsPressed() && !(hud && hud->isPaused) && !inventoryShown) CheckWeaponHitInputs();
    }

    ThirdPersonController* motor = thirdPersonController.get();
    const bool swimming = motor && motor->isSwimming;
    if (audioSourceSwim) {
        if (swimming && !audioSourceSwim->isPlaying())
            audioSourceSwim->Play();
        else if (!swimming && audioSourceSwim->isPlaying())
            audioSourceSwim->Stop();
    }

    engine::CharacterController* capsule = characterController.get();
    if (!capsule || !capsule->enabled()) {
        // Riding or dead: no fall is measured while the capsule does not move the player.
        isFalling = false;
        previousVelocity = Vector3::zero();
        return;
    }
    if (swimming) {
        // Water ends a fall: leaving the water is no landing.
        isFalling = false;
    } else if (!capsule->isGrounded()) {
        isFalling = true;
    } else if (isFalling) {
        if (previousVelocity.magnitude() > kDeadlyLandingSpeed) GetDamagePlayer(Health);
        isFalling = false;
    }
    previousVelocity = capsule->velocity();
}

// ---- interaction detection

void HeroController::ShowPrompt(const char* suffix) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (!hud) return;
    const engine::KeyCode key =
        GameManager::Instance ? GameManager::Instance->Keycode_Interact : engine::KeyCode::E;
    hud->ShowInteractionText("PRESS " + std::string(engine::KeyCodeName(key)) + suffix);
}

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
    if (object.CompareTag("Character") || object.CompareTag("Enemy")) {
        InteractedItem = &object;
        InteractedItemType = ItemType::Character;
        return;
    }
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
    // volume; the interaction keeps naming the vehicle, so that interact reaches it again to get off.
    if (ridingParented_) return;
    GameObject& object = other.gameObject();
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (object.CompareTag("Character")) {
        if (InteractedItemType == ItemType::Character) InteractedItem.reset();
        if (hud) hud->HideInteractionText(false);
        InteractedItemType = ItemType::None;
        return;
    }
    if (object.CompareTag("Enemy")) {
        if (InteractedItemType == ItemType::Character) InteractedItem.reset();
        InteractedItemType = ItemType::None;
        return;
    }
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
        if (InteractedItemType == type) InteractedItem.reset();
        if (hud) hud->HideInteractionText(false);
        InteractedItemType = ItemType::None;
        return;
    }
}

void HeroController::CheckInteractionInputs() {
    GameObject* item = InteractedItem.get();
    if (!item) return;
    if (AdvancedTPSCamera::Instance && AdvancedTPSCamera::Instance->aimingMode) return;
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    auto hide = [hud](bool forRiding) {
        if (hud) hud->HideInteractionText(forRiding);
    };
    switch (InteractedItemType) {
        case ItemType::Key:
            hide(false);
            if (auto* checker = item->GetComponent<ObjectiveChecker>()) checker->Collected();
            if (auto* key = item->GetComponent<KeyScript>()) key->GrabIt();
            break;
        case ItemType::Door:
            if (auto* door = item->GetComponent<DoorScript>()) door->TryToOpen();
            hide(false);
            break;
        case ItemType::Boat:
            if (auto* boat = item->GetComponent<BoatController>()) boat->GetOn();
            hide(true);
            break;
        case ItemType::Car:
            if (auto* car = item->GetComponent<CarInteraction>()) car->GetOn();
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
            if (auto* bike = item->GetComponent<InteractionObject>()) bike->GetOn();
            hide(true);
            break;
        default:
            break;
    }
}

// ---- vehicles

void HeroController::SetObjectivePathStart(GameObject* object) {
    ObjectiveManager* objectives = ObjectiveManager::instance.get();
    if (objectives && objectives->pathdraw && object) objectives->pathdraw->startPoint = &object->transform();
}

void HeroController::GetOnVehicle(engine::Transform* vehicle, bool isMotor) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get();
    MapAndRadarManager* map = MapAndRadarManager::Instance.get();
    bool taken = false;
    switch (InteractedItemType) {
        case ItemType::Boat:
        case ItemType::Helicopter:
        case ItemType::Airplane: {
            if (!vehicle) break;
            if (camera) {
                camera->DisableAimMode();
                camera->viewTarget = vehicle;
                camera->height = 1.75f;
            }
            if (isMotor) {
                if (animator) animator->SetTrigger("Ride");
                if (camera) camera->distance = 8.0f;
            } else {
                SetShown(bodyVisual, false);
                if (camera) camera->distance = 18.0f;
            }
            if (hud) {
                hud->CurrentPlayer = InteractedItem;
                SetObjectivePathStart(hud->CurrentPlayer.get());
            }
            transform().SetParent(vehicle);
            ridingParented_ = true;
            taken = true;
            break;
        }
        case ItemType::Car: {
            auto* parked = InteractedItem ? InteractedItem->GetComponent<CarInteraction>() : nullptr;
            GameObject* car = parked ? parked->InstCar.get() : nullptr;
            if (!car || !car->GetComponent<DrivableCar>()) break;
            if (map) {
                map->Actor = &car->transform();
                if (hud && hud->CarCamera) map->ActorCamera = &hud->CarCamera->transform();
            }
            if (hud) {
                SetShown(hud->HumanControls, false);
                SetShown(hud->BikeControls, false);
                SetShown(hud->CarControls, true);
                SetShown(hud->CarCamera, true);
                SetShown(hud->TPSCamera, false);
            }
            car->SetActive(true);
            if (hud) {
                hud->CurrentPlayer = car;
                SetObjectivePathStart(car);
            }
            gameObject().SetActive(false);
            taken = true;
            break;
        }
        case ItemType::Bike: {
            auto* parked = InteractedItem ? InteractedItem->GetComponent<InteractionObject>() : nullptr;
            GameObject* bike = parked ? parked->InstBike.get() : nullptr;
            auto* moto = bike ? bike->GetComponent<MotoDyn::MotoDynController>() : nullptr;
            if (!moto) break;
            if (map) {
                map->Actor = &bike->transform();
                map->ActorCamera = moto->bikecamera;
            }
            if (hud) {
                SetShown(hud->HumanControls, false);
                SetShown(hud->BikeControls, true);
                SetShown(hud->TPSCamera, false);
                hud->CurrentPlayer = bike;
                SetObjectivePathStart(bike);
            }
            gameObject().SetActive(false);
            taken = true;
            break;
        }
        default:
            break;
    }
    if (!taken) {
        // Nothing took the player (no vehicle of that kind was made): stay on foot as before.
        engine::Debug::LogWarning(
            fmt::format("HeroController: GetOnVehicle found no {} to take the player; staying on foot",
                        ItemTypeName(InteractedItemType)));
        return;
    }
    if (ThirdPersonController* motor = thirdPersonController.get()) {
        motor->SetEnabled(false);
        motor->isSwimming = false;
        if (motor->SwimmingParticle) motor->SwimmingParticle->SetActive(false);
    }
    if (animator) animator->SetBool("Swim", false);
    if (characterController) characterController->SetEnabled(false);
    transform().SetLocalPosition(Vector3::zero());
}

void HeroController::GetOutVehicle(engine::Transform* gettingOutPoint, bool isMotor) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    switch (InteractedItemType) {
        case ItemType::Helicopter:
        case ItemType::Airplane:
        case ItemType::Boat:
            if (gettingOutPoint) transform().SetPosition(gettingOutPoint->position());
            if (hud) {
                hud->CurrentPlayer = hud->HeroControllerObj;
                SetObjectivePathStart(hud->CurrentPlayer.get());
            }
            break;
        case ItemType::Bike:
            if (gettingOutPoint) transform().SetLocalPosition(gettingOutPoint->localPosition());
            gameObject().SetActive(true);
            if (hud) {
                hud->CurrentPlayer = hud->HeroControllerObj;
                SetObjectivePathStart(hud->CurrentPlayer.get());
            }
            break;
        default:
            break;
    }
    transform().SetParent(nullptr);
    ridingParented_ = false;
    AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get();
    if (camera) camera->viewTarget = playerCameraRoot;
    transform().SetRotation(engine::Quaternion::identity());
    if (thirdPersonController) thirdPersonController->SetEnabled(true);
    const int index = SelectedCharacterIndex();
    if (camera && index >= 0) {
        camera->distance = Characters[static_cast<std::size_t>(index)].CameraDistance;
        camera->height = Characters[static_cast<std::size_t>(index)].CameraHeight;
    }
    if (characterController) characterController->SetEnabled(true);
    Lock(false);
    currentAirplaneController.reset();
    currentHelicopterController.reset();
    if (isMotor) {
        if (animator) animator->SetTrigger("GoOut");
    } else {
        SetShown(bodyVisual, true);
    }
}

void HeroController::Lock(bool decision) {
    (void)decision;
    if (GameManager::UsesKeyboardMouse()) return;
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->HideInteractionText(false);
}

// ---- weapons

bool* HeroController::WeaponOwned(WeaponType type) {
    switch (type) {
        case WeaponType::BaseballBat:
            return &Weapon_BaseballBat_Grabbed;
        case WeaponType::Pistol1:
            return &Weapon_Pistol1_Grabbed;
        case WeaponType::Pistol2:
            return &Weapon_Pistol2_Grabbed;
        case WeaponType::Pistol3:
            return &Weapon_Pistol3_Grabbed;
        case WeaponType::Pistol4:
            return &Weapon_Pistol4_Grabbed;
        case WeaponType::Pistol5:
            return &Weapon_Pistol5_Grabbed;
        case WeaponType::Pistol6:
            return &Weapon_Pistol6_Grabbed;
        default:
            return nullptr;
    }
}

Ref<GameObject>* HeroController::WeaponObject(WeaponType type) {
    switch (type) {
        case WeaponType::BaseballBat:
            return &Weapon_BaseballBat;
        case WeaponType::Pistol1:
            return &Weapon_Pistol1;
        case WeaponType::Pistol2:
            return &Weapon_Pistol2;
        case WeaponType::Pistol3:
            return &Weapon_Pistol3;
        case WeaponType::Pistol4:
            return &Weapon_Pistol4;
        case WeaponType::Pistol5:
            return &Weapon_Pistol5;
        case WeaponType::Pistol6:
            return &Weapon_Pistol6;
        default:
            return nullptr;
    }
}

void HeroController::HideAllWeapons() {
    for (WeaponType type : kAllWeapons) SetShown(*WeaponObject(type), false);
}

void HeroController::SetIcons(bool melee) {
    if (InventoryUIController* ui = InventoryUIController::Instance.get()) ui->ShowWeaponIcon(melee);
}

void HeroController::ShootingModeOff() {
    if (!animator) return;
    if (animator->layerCount() > kAimLayer) animator->SetLayerWeight(kAimLayer, 0.0f);
    animator->SetTrigger("ShootingModeOff");
}

void HeroController::CheckWeaponHitInputs() {
    if (AirplaneController* airplane = currentAirplaneController.get()) {
        AirplaneGunController* gun = airplane->airplaneGunController.get();
        if (airplane->canFire && airplane->isInUse && gun && gun->enabled()) {
            gun->Fire_Missile();
            return;
        }
    }
    if (HelicopterController* helicopter = currentHelicopterController.get()) {
        HelicopterGunController* gun = helicopter->helicopterGunController.get();
        if (helicopter->canFire && helicopter->isInUse && gun && gun->enabled()) {
            gun->Fire_Missile();
            return;
        }
    }
    ThirdPersonController* motor = thirdPersonController.get();
    if (!motor || motor->isSwimming || !motor->enabled() || !WeaponsonHands) return;
    if (currentWeaponType == WeaponType::BaseballBat)
        HitwithBaseballBat();
    else if (IsPistol(currentWeaponType))
        Shoot();
}

void HeroController::HitwithBaseballBat() {
    if (isHitting) return;
    Hitindex += 1;
    if (animator) animator->SetTrigger("Hit" + std::to_string(Hitindex));
    isHitting = true;
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_WeaponWhoosh();
    if (gameObject().activeInHierarchy()) cutSpeedRoutine_ = StartCoroutine(CutTheSpeed());
    if (!cutSpeedRoutine_.running()) {
        isHitting = false;
        RestoreSpeeds();
    }
    if (Hitindex > 2) Hitindex = 0;
}

engine::Routine HeroController::CutTheSpeed() {
    SetWalkSpeeds(0.0f, 0.0f);
    const float pause = (Hitindex == 3 ? HittingPeriod * 2.0f : HittingPeriod) - 1.0f;
    co_await engine::WaitForSeconds(pause);
    isHitting = false;
    RestoreSpeeds();
}

void HeroController::DamageByBaseBall() {
    GameObject* target = InteractedItem.get();
    if (!target || !(target->CompareTag("Character") || target->CompareTag("Enemy"))) return;
    Human* human = target->GetComponent<Human>();
    if (!human) return;
    const int damage = Hitindex == 1 ? 10 : (Hitindex == 2 || Hitindex == 0) ? 12 : 0;
    lastSwingDamage_ = damage;
    ++swingsLanded_;
    human->GetDamage(damage, transform().forward());
}

void HeroController::Shoot() {
    ThirdPersonController* motor = thirdPersonController.get();
    if (motor && motor->vectorMove == engine::Vector2::zero()) {
        if (engine::Camera* camera = engine::Camera::main()) {
            Vector3 flat = camera->transform().forward();
            flat.y = 0.0f;
            if (flat.sqrMagnitude() > 0.001f) transform().SetRotation(engine::Quaternion::LookRotation(flat));
        }
    }
    if (!IsPistol(currentWeaponType)) return;
    if (animator && animator->layerCount() > kAimLayer && animator->GetLayerWeight(kAimLayer) == 0.0f) {
        animator->SetLayerWeight(kAimLayer, 1.0f);
        animator->ResetTrigger("ShootingModeOff");
        animator->SetTrigger("ShootingModeOn");
    }
    if (GameObject* pistol = WeaponObject(currentWeaponType)->get())
        if (auto* fire = pistol->GetComponentInChildren<FireScript>(true)) fire->Fire();
}

void HeroController::CheckWeaponSwitchInputs() {
    GameManager* manager = GameManager::Instance.get();
    if (!manager) return;
    if (manager->weapondrawAction.WasReleasedThisFrame()) {
        GetActionOnWeapon();
        return;
    }
    if (manager->weapon1Action.WasPressedThisFrame() && Weapon_BaseballBat_Grabbed) {
        HoldTheWeapon(WeaponType::BaseballBat);
    } else if (manager->weapon2Action.WasPressedThisFrame() && Weapon_Pistol1_Grabbed) {
        HoldTheWeapon(WeaponType::Pistol1);
    } else if (manager->weapon3Action.WasPressedThisFrame()) {
        for (WeaponType type : {WeaponType::Pistol2, WeaponType::Pistol3, WeaponType::Pistol4,
                                WeaponType::Pistol5, WeaponType::Pistol6}) {
            if (*WeaponOwned(type)) {
                HoldTheWeapon(type);
                break;
            }
        }
    }
}

void HeroController::GetActionOnWeapon() {
    if (thirdPersonController && thirdPersonController->isSwimming) return;
    // The inventory answers from the store; a scene without one answers from what the player owns.
    bool anyWeapon = false;
    if (InventoryManager* inventory = InventoryManager::Instance.get()) {
        anyWeapon = inventory->HasAnyWeapon();
    } else {
        for (WeaponType type : kAllWeapons) anyWeapon = anyWeapon || *WeaponOwned(type);
    }
    if (!anyWeapon) return;
    AudioManager* audio = AudioManager::instance.get();
    if (WeaponsonHands) {
        if (animator) {
            animator->SetTrigger("ShootingModeOff");
            if (animator->layerCount() > kAimLayer) animator->SetLayerWeight(kAimLayer, 0.0f);
        }
        UnholdTheWeapon();
        if (audio) audio->Play_PutOffWeapon();
        if (animator) animator->SetTrigger("DrawOut");
        return;
    }
    if (currentWeaponType == WeaponType::None) {
        for (WeaponType type : kAllWeapons) {
            if (*WeaponOwned(type)) {
                currentWeaponType = type;
                break;
            }
        }
    }
    HoldTheWeapon(currentWeaponType);
    if (audio) audio->Play_PutOnWeapon();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Show_Button_Hit();
    if (animator) animator->SetTrigger("DrawIn");
}

void HeroController::HoldTheWeapon(WeaponType type) {
    HideAllWeapons();
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (type == WeaponType::BaseballBat) {
        ShootingModeOff();
        SetShown(Weapon_BaseballBat, true);
    } else if (IsPistol(type)) {
        SetShown(*WeaponObject(type), true);
    } else {
        return;
    }
    WeaponsonHands = true;
    currentWeaponType = type;
    if (hud) hud->Show_Button_Hit();
    SetIcons(type == WeaponType::BaseballBat);
}

void HeroController::UnholdTheWeapon() {
    if (AdvancedTPSCamera::Instance && AdvancedTPSCamera::Instance->aimingMode) return;
    HideAllWeapons();
    WeaponsonHands = false;
}

void HeroController::EquipWeapon(WeaponType type) {
    bool* owned = WeaponOwned(type);
    if (!owned) return;
    *owned = true;
    SetIcons(type == WeaponType::BaseballBat);
}

void HeroController::GrabWeapon(WeaponType type) {
    HideAllWeapons();
    if (bool* owned = WeaponOwned(type)) {
        if (type == WeaponType::BaseballBat) ShootingModeOff();
        SetShown(*WeaponObject(type), true);
        *owned = true;
        PlayerPrefs::SetInt(std::string(WeaponTypeName(type)), 1);
        PlayerPrefs::Save();
        SetIcons(type == WeaponType::BaseballBat);
    }
    WeaponsonHands = true;
    if (InventoryManager* inventory = InventoryManager::Instance.get()) inventory->RefreshTheItems();
    currentWeaponType = type;
}

// ---- damage, health, cash

void HeroController::SetWalkSpeeds(float walk, float sprint) {
    if (ThirdPersonController* motor = thirdPersonController.get()) {
        motor->MoveSpeed = walk;
        motor->SprintSpeed = sprint;
    }
}

void HeroController::RestoreSpeeds() {
    SetWalkSpeeds(Speed, SprintSpeed);
}

void HeroController::GetDamagePlayer(int damage) {
    if (gettingHit || Health < 1) return;
    Health -= damage;
    if (animator) animator->SetTrigger("GetHit");
    if (!isHitting && gameObject().activeInHierarchy()) hitStunRoutine_ = StartCoroutine(HitStun());
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    AudioManager* audio = AudioManager::instance.get();
    if (Health < 1) {
        Health = 0;
        if (hud) hud->HideInteractionText(false);
        if (audio) audio->Play_Die();
        if (characterController) characterController->SetEnabled(false);
        if (thirdPersonController) thirdPersonController->SetEnabled(false);
        if (animator) animator->SetTrigger("Die");
        if (hud && hud->gameObject().activeInHierarchy()) hud->StartCoroutine(hud->ShowGameOverPanel());
    } else if (audio) {
        audio->Play_GetDamage();
    }
    if (hud) {
        hud->Update_Health_Bar();
        hud->Show_Damage_Effect();
    }
}

engine::Routine HeroController::HitStun() {
    gettingHit = true;
    SetWalkSpeeds(0.0f, 0.0f);
    co_await engine::WaitForSeconds(kHitStunSeconds);
    gettingHit = false;
    RestoreSpeeds();
}

void HeroController::UpdateCoin(int amount) {
    Coin += amount;
    PlayerPrefs::SetInt("GameCash", Coin);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Coin();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Update_Text_Coin();
}

void HeroController::AddHealth(int adding) {
    Health = std::min(Health + adding, static_cast<int>(TotalHealth));
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Update_Health_Bar();
}

void HeroController::Heal() {
    Health = static_cast<int>(TotalHealth);
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Update_Health_Bar();
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Healing();
}

void HeroController::RefreshProperties() {
    Health = 100;
    TotalHealth = 100.0f;
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Update_Health_Bar();
}

void HeroController::ResetCollider() {
    if (!cold) return;
    cold->SetEnabled(false);
    cold->SetEnabled(true);
}

// ---- keys and the saved location

std::vector<int> HeroController::ParseKeys(const std::string& text, int* skipped) {
    std::vector<int> keys;
    int bad = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('_', start);
        if (end == std::string::npos) end = text.size();
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        if (first != last) {
            int value = 0;
            auto [ptr, ec] = std::from_chars(first, last, value);
            if (ec == std::errc() && ptr == last)
                keys.push_back(value);
            else
                ++bad;
        }
        start = end + 1;
    }
    if (skipped) *skipped = bad;
    return keys;
}

bool HeroController::ParseLocation(const std::string& text, Vector3& out) {
    float parts[3];
    int count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('_', start);
        if (end == std::string::npos) end = text.size();
        if (count == 3) return false;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        float value = 0.0f;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (first == last || ec != std::errc() || ptr != last || !std::isfinite(value)) return false;
        parts[count++] = value;
        if (end == text.size()) break;
        start = end + 1;
    }
    if (count != 3) return false;
    out = Vector3(parts[0], parts[1], parts[2]);
    return true;
}

std::string HeroController::FormatLocation(const Vector3& position) {
    return fmt::format("{}_{}_{}", position.x, position.y, position.z);
}

void HeroController::Grab_Key(int ID) {
    if (std::find(Keys_Grabbed.begin(), Keys_Grabbed.end(), ID) != Keys_Grabbed.end()) return;
    const std::string stored = PlayerPrefs::GetString("Keys", "");
    PlayerPrefs::SetString("Keys", stored.empty() ? std::to_string(ID) : stored + "_" + std::to_string(ID));
    PlayerPrefs::Save();
    Keys_Grabbed.push_back(ID);
}

void HeroController::LoadGrabbedKey() {
    int skipped = 0;
    for (int id : ParseKeys(PlayerPrefs::GetString("Keys", ""), &skipped)) Keys_Grabbed.push_back(id);
    if (skipped > 0)
        engine::Debug::LogWarning(
            fmt::format("HeroController: {} unreadable piece(s) of the stored \"Keys\" skipped", skipped));
}

void HeroController::SaveTheLocation() {
    PlayerPrefs::SetString("LastLocation", FormatLocation(transform().position()));
    PlayerPrefs::Save();
}

void HeroController::LoadPlayerPosition() {
    if (!PlayerPrefs::HasKey("LastLocation")) return;
    Vector3 position;
    if (!ParseLocation(PlayerPrefs::GetString("LastLocation", ""), position)) {
        engine::Debug::LogWarning(
            "HeroController: the stored \"LastLocation\" is not three finite numbers; the player stays where "
            "it is");
        return;
    }
    if (thirdPersonController) thirdPersonController->SetEnabled(false);
    if (characterController) characterController->SetEnabled(false);
    transform().SetPosition(position);
    if (thirdPersonController) thirdPersonController->SetEnabled(true);
    if (characterController) characterController->SetEnabled(true);
}

// ---- character selection and growth

int HeroController::SelectedCharacterIndex() const {
    if (Characters.empty()) return -1;
    const int stored = PlayerPrefs::GetInt("SelectedCharacter", 0);
    if (stored >= 0 && stored < static_cast<int>(Characters.size())) return stored;
    engine::Debug::LogWarning(
        fmt::format("HeroController: stored character {} is not among the {} characters; using the first",
                    stored, Characters.size()));
    return 0;
}

void HeroController::ApplyCharacter(int index, bool clearMissingExtraFeet) {
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(index)];
    for (std::size_t j = 0; j < Characters.size(); ++j)
        if (Characters[j].Player) Characters[j].Player->SetActive(static_cast<int>(j) == index);
    bodyVisual = c.Player;
    if (animator) {
        if (c.animcontroller && animator->runtimeAnimatorController() != c.animcontroller)
            animator->SetRuntimeAnimatorController(c.animcontroller);
        if (c.mask) animator->SetAvatar(c.mask);
    }
    ThirdPersonController* motor =
        thirdPersonController ? thirdPersonController.get() : GetComponent<ThirdPersonController>();
    if (motor) {
        motor->leftFootpart = c.LeftFootPoint;
        motor->rightFootpart = c.RightFootPoint;
        if (c.ExtraLeftFootPoint)
            motor->extraleftFootpart = c.ExtraLeftFootPoint;
        else if (clearMissingExtraFeet)
            motor->extraleftFootpart.reset();
        if (c.ExtraRightFootPoint)
            motor->extrarightFootpart = c.ExtraRightFootPoint;
        else if (clearMissingExtraFeet)
            motor->extrarightFootpart.reset();
    }
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) {
        camera->distance = c.CameraDistance;
        camera->height = c.CameraHeight;
    }
    if (c.weaponselector) c.weaponselector->AssignWeapons();
    shownCharacter_ = index;
}

void HeroController::SelectCharacter() {
    const int index = SelectedCharacterIndex();
    if (index < 0) return;
    if (index != PlayerPrefs::GetInt("SelectedCharacter", 0)) PlayerPrefs::SetInt("SelectedCharacter", index);
    ApplyCharacter(index, false);
}

void HeroController::SelectCharacterIndex(int Index) {
    if (Index < 0 || Index >= static_cast<int>(Characters.size())) {
        engine::Debug::LogWarning(
            fmt::format("HeroController: there is no character {}; the selection is kept", Index));
        return;
    }
    // Save the character being left under its own index, whatever the caller stored already.
    if (shownCharacter_ >= 0 && shownCharacter_ < static_cast<int>(Characters.size()))
        SaveScaleAndCameraFor(shownCharacter_);
    PlayerPrefs::SetInt("SelectedCharacter", Index);
    for (auto& c : Characters) SetShown(c.Player, false);
    ApplyCharacter(Index, true);
    LoadScaleAndCamera();
    engine::Debug::Log(fmt::format("Switched to character {}", Index));
}

void HeroController::LoadScaleAndCamera() {
    const int i = SelectedCharacterIndex();
    if (i < 0) return;
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(i)];
    float scale = c.defaultscale;
    float sliderValue = c.defaultscale;
    if (PlayerPrefs::GetInt("FirstSession", 0) != 0) {
        scale = StoredFloat(CharKey(i, "Scale"), c.defaultscale, true);
        sliderValue = StoredFloat(CharKey(i, "SliderValue"), scale, true);
        engine::Debug::Log(fmt::format("Loading saved scale for character {}: {}", i, scale));
    } else {
        engine::Debug::Log(fmt::format("First session, using default scale: {}", scale));
    }
    const float distance = StoredFloat(CharKey(i, "CamDist"), c.CameraDistance, true);
    const float height = StoredFloat(CharKey(i, "CamHeight"), c.CameraHeight, false);
    if (bodyVisual) bodyVisual->transform().SetLocalScale(Vector3(scale, scale, scale));
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) {
        camera->distance = distance;
        camera->height = height;
    }
    InitializeScaleSlider();
    if (ScaleSlider) ScaleSlider->SetValueWithoutNotify(sliderValue);
}

void HeroController::SaveScaleAndCamera() {
    SaveScaleAndCameraFor(SelectedCharacterIndex());
}

void HeroController::SaveScaleAndCameraFor(int i) {
    if (i < 0 || !bodyVisual) return;
    const float scale = bodyVisual->transform().localScale().x;
    PlayerPrefs::SetFloat(CharKey(i, "Scale"), scale);
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) {
        PlayerPrefs::SetFloat(CharKey(i, "CamDist"), camera->distance);
        PlayerPrefs::SetFloat(CharKey(i, "CamHeight"), camera->height);
    }
    if (ScaleSlider) PlayerPrefs::SetFloat(CharKey(i, "SliderValue"), scale);
    PlayerPrefs::Save();
    engine::Debug::Log(fmt::format("Saved scale for character {}: {}", i, scale));
}

void HeroController::InitializeScaleSlider() {
    engine::Slider* slider = ScaleSlider.get();
    const int i = SelectedCharacterIndex();
    if (!slider || i < 0) return;
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(i)];
    slider->onValueChanged.RemoveAllListeners();
    slider->SetMinValue(c.defaultscale);
    slider->SetMaxValue(c.maxScale);
    const float value = PlayerPrefs::GetInt("FirstSession", 0) != 0
                            ? StoredFloat(CharKey(i, "Scale"), c.defaultscale, true)
                            : c.defaultscale;
    slider->SetValueWithoutNotify(value);
    Ref<HeroController> self(this);
    slider->onValueChanged.AddListener([self](float v) {
        if (self) self->OnScaleSliderChanged(v);
    });
}

void HeroController::ApplyGrowthTargets(float scale) {
    const int i = SelectedCharacterIndex();
    if (i < 0) return;
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(i)];
    targetScale = Vector3(scale, scale, scale);
    const float span = c.maxScale - c.defaultscale;
    const float t = span == 0.0f ? 0.0f : engine::Mathf::Clamp01((scale - c.defaultscale) / span);
    targetCameraDistance = c.minCameraDistance + t * (c.maxCameraDistance - c.minCameraDistance);
    targetCameraHeight = c.minCameraHeight + t * (c.maxCameraHeight - c.minCameraHeight);
    if (!isScaling && gameObject().activeInHierarchy()) StartCoroutine(ScaleAndCameraLerp());
    SaveScaleAndCamera();
}

void HeroController::IncreaseScaleByMeat() {
    const int i = SelectedCharacterIndex();
    if (i < 0 || !bodyVisual) return;
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(i)];
    const float scale = std::min(c.maxScale, bodyVisual->transform().localScale().x + c.scaleIncreasePerMeat);
    targetScale = Vector3(scale, scale, scale);
    if (powerup) powerup->Play();
    if (ScaleSlider) ScaleSlider->SetValue(scale);
    ApplyGrowthTargets(scale);
}

void HeroController::OnScaleSliderChanged(float newScale) {
    const int i = SelectedCharacterIndex();
    if (i < 0 || !bodyVisual) return;
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(i)];
    ApplyGrowthTargets(engine::Mathf::Clamp(newScale, c.defaultscale, c.maxScale));
}

engine::Routine HeroController::ScaleAndCameraLerp() {
    isScaling = true;
    while (true) {
        GameObject* body = bodyVisual.get();
        AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get();
        if (!body) break;
        engine::Transform& t = body->transform();
        const bool scaleDone = Vector3::Distance(t.localScale(), targetScale) <= 0.001f;
        const bool cameraDone = !camera || (std::fabs(camera->distance - targetCameraDistance) <= 0.01f &&
                                            std::fabs(camera->height - targetCameraHeight) <= 0.01f);
        if (scaleDone && cameraDone) {
            t.SetLocalScale(targetScale);
            if (camera) {
                camera->distance = targetCameraDistance;
                camera->height = targetCameraHeight;
            }
            break;
        }
        const float dt = engine::Time::deltaTime;
        t.SetLocalScale(
            Vector3::Lerp(t.localScale(), targetScale, engine::Mathf::Clamp01(dt * scaleLerpSpeed)));
        if (camera) {
            const float k = engine::Mathf::Clamp01(dt * cameraLerpSpeed);
            camera->distance = engine::Mathf::Lerp(camera->distance, targetCameraDistance, k);
            camera->height = engine::Mathf::Lerp(camera->height, targetCameraHeight, k);
        }
        co_await engine::NextFrame();
    }
    isScaling = false;
}

}  // namespace MetroSandbox
