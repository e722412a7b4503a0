// HeroController, combat: weapons in the hand (draw, holster, switch, pick up), bat swings, pistol shots,
// and the damage the player takes.
#include "gameplay/player/HeroController.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/combat/FireScript.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/InventoryManager.h"
#include "gameplay/hud/InventoryUIController.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroControllerParts.h"
#include "gameplay/player/Human.h"
#include "gameplay/player/ThirdPersonController.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/AirplaneGunController.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/HelicopterGunController.h"

namespace MetroSandbox {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using hero_parts::kAimLayer;
using hero_parts::SetShown;

// ---- weapons

bool* HeroController::WeaponOwned(WeaponType type) {
    // This switch and the one in WeaponObject must cover the same types: GrabWeapon tests only
    // this result for null and then dereferences the other. The pointer leads to the member
    // itself, so callers can set ownership through it as well as read it.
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

// Every entry of kAllWeapons needs a case in WeaponObject, since its result is dereferenced here
// without a null check. Weapons with no object assigned are skipped inside SetShown.
void HeroController::HideAllWeapons() {
    for (WeaponType type : kAllWeapons) SetShown(*WeaponObject(type), false);
}

void HeroController::SetIcons(bool melee) {
    if (InventoryUIController* ui = InventoryUIController::Instance.get()) ui->ShowWeaponIcon(melee);
}

// Undoes what Shoot sets up for aiming. Dropping the layer weight to exactly 0 also re-arms Shoot,
// which raises the pose again only when it finds the weight at 0.
void HeroController::ShootingModeOff() {
    if (!animator) return;
    if (animator->layerCount() > kAimLayer) animator->SetLayerWeight(kAimLayer, 0.0f);
    animator->SetTrigger("ShootingModeOff");
}

// Update calls this on each frame the mouse button is held, not once per click, so whatever it
// starts must limit itself; the bat does so through isHitting. Aircraft guns come first, and a
// missile ends the call so that one press never also swings or shoots.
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
    // While a boat, helicopter or airplane is ridden, locomotion is disabled, so a ride whose gun
    // cannot fire stops here instead of using the hand weapon.
    if (!motor || motor->isSwimming || !motor->enabled() || !WeaponsonHands) return;
    if (currentWeaponType == WeaponType::BaseballBat)
        HitwithBaseballBat();
    else if (IsPistol(currentWeaponType))
        Shoot();
}

// Starts the next swing of a three-step combo. Hitindex runs 1, 2, 3 and picks the trigger Hit1,
// Hit2 or Hit3; the damage comes later, when the animation raises DamageByBaseBall.
void HeroController::HitwithBaseballBat() {
    if (isHitting) return;
    Hitindex += 1;
    if (animator) animator->SetTrigger("Hit" + std::to_string(Hitindex));
    isHitting = true;
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_WeaponWhoosh();
    if (gameObject().activeInHierarchy()) cutSpeedRoutine_ = StartCoroutine(CutTheSpeed());
    // With the object inactive no routine is started, and nothing would ever clear isHitting.
    // Undoing the freeze here keeps the player able to move and swing again.
    if (!cutSpeedRoutine_.running()) {
        isHitting = false;
        RestoreSpeeds();
    }
    // The wrap has to follow the start of CutTheSpeed, which recognises the third swing by
    // Hitindex still being 3. From here until the next swing, 0 stands for the third hit, and
    // DamageByBaseBall relies on that.
    if (Hitindex > 2) Hitindex = 0;
}

// Freezes walking for the length of a swing. If the routine is stopped midway, EndCutRoutines does
// the work of its last two lines.
engine::Routine HeroController::CutTheSpeed() {
    SetWalkSpeeds(0.0f, 0.0f);
    // With HittingPeriod at 1.5, swings one and two pause 1.5 - 1 = 0.5 s and the third 1.5 * 2 -
    // 1 = 2 s. The period has to stay above 1 for the short pause to be positive.
    const float pause = (Hitindex == 3 ? HittingPeriod * 2.0f : HittingPeriod) - 1.0f;
    co_await engine::WaitForSeconds(pause);
    isHitting = false;
    RestoreSpeeds();
}

// Runs from the animation message, so it hits whatever InteractedItem names at the moment of
// impact, not what was near when the swing began. OnTriggerEnter is what records characters and
// enemies there.
void HeroController::DamageByBaseBall() {
    GameObject* target = InteractedItem.get();
    if (!target || !(target->CompareTag("Character") || target->CompareTag("Enemy"))) return;
    Human* human = target->GetComponent<Human>();
    if (!human) return;
    // The first swing deals 10, the second 12, and the third also 12, because Hitindex has already
    // wrapped from 3 to 0 by the time the bat connects.
    const int damage = Hitindex == 1 ? 10 : (Hitindex == 2 || Hitindex == 0) ? 12 : 0;
    lastSwingDamage_ = damage;
    ++swingsLanded_;
    // Through the combat counters, so that a bat's kill counts as the player's like a bullet's.
    CombatStats::DamageForPlayer(*human, damage, transform().forward());
}

void HeroController::Shoot() {
    ThirdPersonController* motor = thirdPersonController.get();
    // Only a player standing still is turned to the camera's heading; one who is moving keeps the
    // facing that locomotion gives.
    if (motor && motor->vectorMove == engine::Vector2::zero()) {
        if (engine::Camera* camera = engine::Camera::main()) {
            Vector3 flat = camera->transform().forward();
            flat.y = 0.0f;
            // A camera looking almost straight up or down leaves next to nothing once y is
            // removed, and such a vector gives no usable heading, so the old rotation stays.
            if (flat.sqrMagnitude() > 0.001f) transform().SetRotation(engine::Quaternion::LookRotation(flat));
        }
    }
    // Must come before the WeaponObject call below, which returns nullptr for a type without an
    // object and is dereferenced at once.
    if (!IsPistol(currentWeaponType)) return;
    // Only the first shot after aiming was off enters this block; later shots find the weight at 1
    // and do not restart the pose. A pending ShootingModeOff is cleared first, or it could end the
    // pose just as it begins.
    if (animator && animator->layerCount() > kAimLayer && animator->GetLayerWeight(kAimLayer) == 0.0f) {
        animator->SetLayerWeight(kAimLayer, 1.0f);
        animator->ResetTrigger("ShootingModeOff");
        animator->SetTrigger("ShootingModeOn");
    }
    if (GameObject* pistol = WeaponObject(currentWeaponType)->get())
        if (auto* fire = pistol->GetComponent<FireScript>()
                             ? pistol->GetComponent<FireScript>()
                             : pistol->GetComponentInChildren<FireScript>(true))
            fire->Fire();
}

// The draw key is handled first and ends the step, so a weapon key pressed in the same frame is
// ignored. Ownership is tested here because HoldTheWeapon does not check it.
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
        // One key serves five pistols and takes the first owned in list order: with Pistol3 and
        // Pistol5 owned, it selects Pistol3.
        for (WeaponType type : {WeaponType::Pistol2, WeaponType::Pistol3, WeaponType::Pistol4,
                                WeaponType::Pistol5, WeaponType::Pistol6}) {
            if (*WeaponOwned(type)) {
                HoldTheWeapon(type);
                break;
            }
        }
    }
}

// Toggles between drawn and holstered. Unlike a direct switch through HoldTheWeapon, it also plays
// the draw or holster sound and animation.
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
    // Holstering leaves currentWeaponType alone, so drawing again normally brings back the same
    // weapon. This search runs only while none has been chosen yet.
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

// Hiding everything first means a switch never leaves two weapons visible. The bat also ends the
// aiming pose, which a pistol shot may have left on; a pistol gets that pose only when Shoot runs.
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

// Refuses while the camera is aiming, so the weapon in use does not vanish from the hand.
// currentWeaponType is kept for the next draw.
void HeroController::UnholdTheWeapon() {
    if (AdvancedTPSCamera::Instance && AdvancedTPSCamera::Instance->aimingMode) return;
    HideAllWeapons();
    WeaponsonHands = false;
}

// Marks the weapon as owned for this session and updates the icon; it neither shows the object nor
// writes the save, both of which GrabWeapon does.
void HeroController::EquipWeapon(WeaponType type) {
    bool* owned = WeaponOwned(type);
    if (!owned) return;
    *owned = true;
    SetIcons(type == WeaponType::BaseballBat);
}

// Takes ownership, stores it and puts the weapon in the hand at once. Start calls it with the bat,
// so play begins with the bat owned and held.
void HeroController::GrabWeapon(WeaponType type) {
    HideAllWeapons();
    if (bool* owned = WeaponOwned(type)) {
        if (type == WeaponType::BaseballBat) ShootingModeOff();
        SetShown(*WeaponObject(type), true);
        *owned = true;
        // The record is loaded, changed in one slot and written back, so the other saved values
        // survive. This must precede RefreshTheItems, because the inventory answers from the
        // store.
        PlayerSave save = LoadSave();
        save.weaponOwned[static_cast<std::size_t>(WeaponSlot(type))] = true;
        save.Save();
        SetIcons(type == WeaponType::BaseballBat);
    }
    WeaponsonHands = true;
    if (InventoryManager* inventory = InventoryManager::Instance.get()) inventory->RefreshTheItems();
    currentWeaponType = type;
}

// Hits during a stun or after death are dropped whole. Update passes the full Health here for a
// deadly landing.
void HeroController::GetDamagePlayer(int damage) {
    if (gettingHit || Health < 1) return;
    const int before = Health;
    Health -= damage;
    if (animator) animator->SetTrigger("GetHit");
    // No stun starts during a swing: both routines zero the walking speeds and restore them at
    // their end, so the shorter would release the player too early.
    if (!isHitting && gameObject().activeInHierarchy()) hitStunRoutine_ = StartCoroutine(HitStun());
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    AudioManager* audio = AudioManager::instance.get();
    if (Health < 1) {
        // Clamped before the total is taken: at Health 30, a hit of 45 gives -15, then 0, and
        // damageTaken_ grows by 30 rather than 45.
        Health = 0;
        if (hud) hud->HideInteractionText(false);
        if (audio) audio->Play_Die();
        if (characterController) characterController->SetEnabled(false);
        if (thirdPersonController) thirdPersonController->SetEnabled(false);
        if (animator) animator->SetTrigger("Die");
        // The routine runs on the HUD, so switching the player object off does not stop it.
        if (hud && hud->gameObject().activeInHierarchy()) hud->StartCoroutine(hud->ShowGameOverPanel());
    } else if (audio) {
        audio->Play_GetDamage();
    }
    damageTaken_ += before - Health;
    if (hud) {
        hud->Update_Health_Bar();
        hud->Show_Damage_Effect();
    }
}

// While gettingHit is set, Update returns early, so no swing can begin and overlap this freeze.
// OnEnable and EndCutRoutines clear the flag if the routine is cut short.
engine::Routine HeroController::HitStun() {
    gettingHit = true;
    SetWalkSpeeds(0.0f, 0.0f);
    co_await engine::WaitForSeconds(kHitStunSeconds);
    gettingHit = false;
    RestoreSpeeds();
}

}  // namespace MetroSandbox
