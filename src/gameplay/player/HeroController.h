#pragma once
// HeroController: the player character and the hub of the gameplay scene. One per scene, published as
// `instance` on creation; the HUD, enemies, pickups, vehicles, objectives and the inventory reach it there.
//
// It owns the player's health, cash, walking speeds, weapons and collected keys, shows the selected
// character's body, detects what the player stands next to (trigger contacts of its collider `cold`, the
// object's capsule), turns input into interaction, weapon draw, weapon switch, bat swings and pistol shots,
// takes damage and dies, and hands itself over to vehicles and back (GetOnVehicle / GetOutVehicle).
//
// It sits on the player object with an Animator, the CharacterController (`characterController`) and the
// ThirdPersonController (`thirdPersonController`). The object's position is the character's feet.
//
// States: on foot; swimming (locomotion's isSwimming); falling (isFalling; landing at a downward speed above
// 13 m/s kills); swinging (isHitting, 0.5 s after the first and second swing and 2 s after the third: no
// move, no new swing, damage does not stun); hit stun (gettingHit, 0.25 s: no move, damage ignored, the
// per-frame step skipped); riding a boat, helicopter or airplane (parented to it, capsule and locomotion
// off); driving a car or bike (object switched off); dead (Health 0). Switching the object off ends the
// swing and the stun at once and restores the walking speeds, so a routine cut short never leaves the
// player frozen. Getting off any vehicle clears the interaction (the trigger contact was off while riding).
//
// Preferences: cash, keys, the saved location, weapon ownership, the character selection and the
// per-character scale and camera, all through the save record PlayerSave (which names the keys). Stored
// text is parsed without throwing; a bad piece is skipped (keys) or the whole value ignored (location), with
// a warning; an unusable stored scale or camera value gives the character's own value, with a warning. A
// stored selection outside the roster falls back to the first character. Main thread only.
//
// The implementation spans several files along its seams; HeroController.cpp opens with their index.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/InputAction.h"
#include "engine/math/Vector3.h"
#include "frontend/PlayerSave.h"
#include "gameplay/player/Characters.h"
#include "gameplay/player/ItemType.h"
#include "gameplay/player/WeaponType.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
class Collider;
class GameObject;
class ParticleSystem;
class Slider;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class AirplaneController;
class HelicopterController;
class ThirdPersonController;

class HeroController : public engine::Component {
public:
    // m/s; a landing whose downward speed is above this kills (the sideways speed of a run does not count)
    static constexpr float kDeadlyLandingSpeed = 13.0f;
    static constexpr float kHitStunSeconds = 0.25f;
    // The follow camera on a car or bike that brings no camera of its own.
    static constexpr float kVehicleFollowDistance = 8.0f;
    static constexpr float kVehicleFollowHeight = 1.75f;

    std::vector<MetroSandbox::Characters> Characters;
    int Coin = 0;
    int Health = 100;
    float TotalHealth = 100.0f;
    float Speed = 2.0f;
    float SprintSpeed = 5.335f;
    engine::Ref<engine::GameObject> InteractedItem;
    ItemType InteractedItemType = ItemType::Key;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> playerCameraRoot;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<ThirdPersonController> thirdPersonController;
    engine::Ref<engine::Collider> cold;
    static engine::Ref<HeroController> instance;
    engine::Ref<engine::GameObject> bodyVisual;
    int Hitindex = 0;
    float HittingPeriod = 1.5f;
    std::vector<int> Keys_Grabbed;
    engine::Ref<engine::AudioSource> audioSourceSwim;
    bool Weapon_BaseballBat_Grabbed = false;
    engine::Ref<engine::GameObject> Weapon_BaseballBat;
    bool Weapon_Pistol1_Grabbed = false;
    engine::Ref<engine::GameObject> Weapon_Pistol1;
    bool Weapon_Pistol2_Grabbed = false;
    engine::Ref<engine::GameObject> Weapon_Pistol2;
    bool Weapon_Pistol3_Grabbed = false;
    engine::Ref<engine::GameObject> Weapon_Pistol3;
    bool Weapon_Pistol4_Grabbed = false;
    engine::Ref<engine::GameObject> Weapon_Pistol4;
    bool Weapon_Pistol5_Grabbed = false;
    engine::Ref<engine::GameObject> Weapon_Pistol5;
    bool Weapon_Pistol6_Grabbed = false;
    engine::Ref<engine::GameObject> Weapon_Pistol6;
    WeaponType currentWeaponType = WeaponType::None;
    bool WeaponsonHands = false;
    engine::Ref<HelicopterController> currentHelicopterController;
    engine::Ref<AirplaneController> currentAirplaneController;
    engine::InputAction mouseAction;
    engine::Vector3 previousVelocity;
    bool isFalling = false;
    bool isHitting = false;
    bool gettingHit = false;

    // Character selection and growth.
    engine::Ref<engine::Slider> ScaleSlider;  // may be empty
    float scaleLerpSpeed = 5.0f;
    float cameraLerpSpeed = 3.0f;
    engine::Ref<engine::ParticleSystem> powerup;
    bool isScaling = false;
    engine::Vector3 targetScale;
    float targetCameraDistance = 0.0f;
    float targetCameraHeight = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void InitPlayer();
    void GetDamagePlayer(int damage);
    void UpdateCoin(int amount);
    void AddHealth(int adding);
    void Heal();
    void RefreshProperties();
    void GetOnVehicle(engine::Transform* vehicle, bool isMotor);
    void GetOutVehicle(engine::Transform* gettingOutPoint, bool isMotor);
    void Lock(bool decision);
    // Back on foot after a ride (GetOutVehicle and the car's exit share it): the camera follows the camera
    // root again at the character's distance and height, locomotion and capsule on, Lock, no flown vehicle,
    // the interaction cleared, and "GoOut" (isMotor) or the body shown again.
    void BackOnFoot(bool isMotor, bool lockDecision);
    // Forgets what the player touches (InteractedItem empty, InteractedItemType None) and hides the prompt.
    void ClearInteraction();
    void CheckInteractionInputs();
    void CheckWeaponHitInputs();
    void GetActionOnWeapon();
    void CheckWeaponSwitchInputs();
    void EquipWeapon(WeaponType type);
    void GrabWeapon(WeaponType type);
    void HoldTheWeapon(WeaponType type);
    void UnholdTheWeapon();
    void HitwithBaseballBat();
    void Shoot();
    void DamageByBaseBall();
    void ShootingModeOff();
    void ResetCollider();
    void Grab_Key(int ID);
    void LoadGrabbedKey();
    void SaveTheLocation();
    void LoadPlayerPosition();

    // Character selection and growth.
    void SelectCharacter();
    void SelectCharacterIndex(int Index);
    void LoadScaleAndCamera();
    void SaveScaleAndCamera();
    void InitializeScaleSlider();
    void IncreaseScaleByMeat();
    void OnScaleSliderChanged(float newScale);

    // The stored selection as an index into Characters: "SelectedCharacter", or 0 (with a warning) when it
    // is outside the roster; -1 when the roster is empty.
    int SelectedCharacterIndex() const;
    // The owned flag and the hand-held object of a weapon; nullptr for None and values outside the
    // enumeration.
    bool* WeaponOwned(WeaponType type);
    engine::Ref<engine::GameObject>* WeaponObject(WeaponType type);
    // Riding a boat, helicopter or airplane (parented to it) or the game's own bike (seated on it): the
    // player object stays on, capsule and locomotion off.
    bool isRidingParented() const { return ridingParented_; }
    // Damage dealt by the last bat swing that landed (0 before any); for tests and the report.
    int lastSwingDamage() const { return lastSwingDamage_; }
    int swingsLanded() const { return swingsLanded_; }
    // Health lost to damage since the player was built (for the report).
    int damageTaken() const { return damageTaken_; }

    // Stored-text parsers used by LoadGrabbedKey and LoadPlayerPosition; they never throw. ParseKeys keeps
    // the pieces that are whole decimal ints (`skipped` counts the others, empty pieces excepted);
    // ParseLocation needs exactly three finite decimal floats.
    static std::vector<int> ParseKeys(const std::string& text, int* skipped = nullptr);
    static bool ParseLocation(const std::string& text, engine::Vector3& out);
    static std::string FormatLocation(const engine::Vector3& position);

    // The player's save record with an entry per character of the roster; every read and write of the
    // player's preference keys goes through it (Load, change, Save).
    PlayerSave LoadSave() const;

private:
    engine::Routine CutTheSpeed();
    engine::Routine HitStun();
    engine::Routine ScaleAndCameraLerp();
    void HideAllWeapons();
    void RestoreSpeeds();
    void SetWalkSpeeds(float walk, float sprint);
    void SetIcons(bool melee);
    void ShowPrompt(const char* suffix);
    void ApplyCharacter(int index, bool clearMissingExtraFeet);
    void SetObjectivePathStart(engine::GameObject* object);
    void EndCutRoutines();
    void ApplyGrowthTargets(float scale);
    void SaveScaleAndCameraFor(int index);
    // A car or bike without a camera of its own: the follow camera stays on, aimed at the vehicle, and a
    // warning is logged the first time for each kind.
    void KeepFollowCamera(engine::Transform& vehicle, bool& warned, const char* kind);

    engine::Coroutine cutSpeedRoutine_;
    engine::Coroutine hitStunRoutine_;
    bool ridingParented_ = false;
    int lastSwingDamage_ = 0;
    int swingsLanded_ = 0;
    int damageTaken_ = 0;
    int shownCharacter_ = -1;  // index of the body shown now
    bool warnedNoCarCamera_ = false;
    bool warnedNoBikeCamera_ = false;
};

}  // namespace MetroSandbox
