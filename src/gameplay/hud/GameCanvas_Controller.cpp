// GameCanvas_Controller: start-up, the prompt, the bars, the warnings, the damage flash, the phone controls
// and the profile. The panels are in GameCanvasPanels.cpp, the vehicle buttons and the roar in
// GameCanvasVehicles.cpp.

#include "gameplay/hud/GameCanvas_Controller.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/MusicManager.h"
#include "frontend/PlayerSave.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/ThirdPersonController.h"
#include "gameplay/player/WeaponType.h"
#include "platform/ads/AdmobTypes.h"
#include "platform/ads/MaxTypes.h"
#include "sdk/core/Yieldra.h"

namespace MetroSandbox {

engine::Ref<GameCanvas_Controller> GameCanvas_Controller::instance;

namespace {

// These keys are also written out as plain strings elsewhere: AudioManager::Start reads
// "MusicVolume", the pause sliders store both volumes and TutorialEnd sets "Tutorial". Renaming
// one here alone would split reader and writer.
constexpr const char* kMusicVolumeKey = "MusicVolume";
constexpr const char* kSfxVolumeKey = "SFXVolume";
constexpr const char* kNameKey = "Name";
constexpr const char* kProfileKey = "Profile";
constexpr const char* kTutorialKey = "Tutorial";

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Whatever is not keyboard and mouse counts as a phone.
bool Mobile() {
    return !GameManager::UsesKeyboardMouse();
}

// Looks at direct children only, in order: neither a Text on the object itself nor one deeper down
// is found. Callers must expect null.
engine::Text* FirstChildText(const engine::Ref<engine::GameObject>& object) {
    if (!object) return nullptr;
    engine::Transform& t = object->transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (engine::Transform* child = t.GetChild(i))
            if (auto* text = child->gameObject().GetComponent<engine::Text>()) return text;
    return nullptr;
}

void ShowPortrait(const engine::Ref<engine::Image>& image, const PlayerPortrait& portrait) {
    if (!image) return;
    image->sprite = portrait.sprite;
    image->color = portrait.color;
}

}  // namespace

void GameCanvas_Controller::Awake() {
    instance = this;
}

// Clears the slot only if it is still this HUD's, so one that woke later is not wiped out.
void GameCanvas_Controller::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

// Brings the HUD in line with the stored settings and the player's present state, then offers the
// tutorial if it has not been finished.
void GameCanvas_Controller::Start() {
    // The time scale is global and outlives a scene change. The pause, the inventory and the game
    // over set it to 0, and a 0 carried in here would freeze the game.
    engine::Time::timeScale = 1.0f;
    if (Yieldra* sdk = Yieldra::Instance()) {
        // Both networks are given the same corner, because FollowBanner counts a banner as being
        // at the top only when both positions say so.
        sdk->showSecondBanner(platform::AdmobAdSize::Banner(),
                              static_cast<int>(platform::AdmobAdPosition::TopLeft),
                              static_cast<int>(platform::MaxBannerPosition::TopLeft));
        sdk->hideBigBanner();
    }

    // Volumes: the sliders and the music player's sources from the store (a missing key reads 0).
    const float sfx = engine::PlayerPrefs::GetFloat(kSfxVolumeKey, 0.0f);
    const float music = engine::PlayerPrefs::GetFloat(kMusicVolumeKey, 0.0f);
    // Set silently and before the listeners are attached, so loading the values does not store
    // them again.
    if (SoundSlider) SoundSlider->SetValueWithoutNotify(sfx);
    if (MusicSlider) MusicSlider->SetValueWithoutNotify(music);
    if (MusicManager* player = MusicManager::Instance.get()) {
        if (player->sfxSource) player->sfxSource->SetVolume(sfx);
        if (player->musicSource) player->musicSource->SetVolume(music);
    }
    // The listeners hold a Ref and not a bare `this`: a slider may still report a change after the
    // HUD has gone, and the check then finds null.
    engine::Ref<GameCanvas_Controller> self(this);
    if (SoundSlider)
        SoundSlider->onValueChanged.AddListener([self](float) {
            if (GameCanvas_Controller* hud = self.get()) hud->SetSoundVolumePause();
        });
    if (MusicSlider)
        MusicSlider->onValueChanged.AddListener([self](float) {
            if (GameCanvas_Controller* hud = self.get()) hud->SetMusicVolumePause();
        });

    Update_Health_Bar();
    Update_Text_Coin();
    // Under keyboard and mouse Escape takes the place of this button.
    SetShown(Button_Pause, Mobile());

    // The player's card: the stored name and portrait (an index outside the portraits shows the first).
    std::string playerName = engine::PlayerPrefs::GetString(kNameKey, "");
    if (playerName.empty()) playerName = "Player";
    if (Name) Name->text = playerName;
    const int profile = ProfileIndex();
    // A negative index means there are no portraits at all. The name is already set by then, but
    // the second card, filled by Update_ProfileDetails, is left untouched.
    if (profile >= 0) {
        ShowPortrait(ProfilePic, PlayerIcons[static_cast<std::size_t>(profile)]);
        Update_ProfileDetails(playerName, PlayerIcons[static_cast<std::size_t>(profile)]);
    }

    if (engine::PlayerPrefs::GetInt(kTutorialKey, 0) == 0 && gameObject().activeInHierarchy())
        StartCoroutine(TutorialRoutine());
}

// Gives an index valid for PlayerIcons, or -1 if that list is empty. A stored 7 with five
// portraits logs a warning and gives 0; the stored value itself is not corrected.
int GameCanvas_Controller::ProfileIndex() const {
    if (PlayerIcons.empty()) return -1;
    const int stored = engine::PlayerPrefs::GetInt(kProfileKey, 0);
    if (stored >= 0 && stored < static_cast<int>(PlayerIcons.size())) return stored;
    engine::Debug::LogWarning("GameCanvas_Controller: the stored \"Profile\" " + std::to_string(stored) +
                              " names no portrait of " + std::to_string(PlayerIcons.size()) +
                              "; showing the first");
    return 0;
}

void GameCanvas_Controller::Update() {
    // The scheme is applied by GameManager on its first frame; the groups built hidden follow it here too, so
    // a group a vehicle shows later has the right buttons inside.
    if (!schemeApplied_) ApplyScheme(Mobile());
    // Switched only when the answer differs from the present state, so SetActive is not called
    // every frame.
    if (roarFace) {
        const bool roars = SelectedCharacterRoars();
        if (roarFace->activeSelf() != roars) roarFace->SetActive(roars);
    }
    RefreshPlayLayer();
    FollowBanner();
    if (!Mobile()) HandleKeyboardShortcuts();
}

// The layer is faded out and not deactivated, so the controls inside keep their own active states
// while the map is up. Raycasts go off with it, or the invisible buttons would still take taps.
void GameCanvas_Controller::RefreshPlayLayer() {
    if (!playLayer) return;
    const MapAndRadarManager* map = MapAndRadarManager::Instance.get();
    const bool mapShown = map && map->mapShown();
    playLayer->alpha = mapShown ? 0.0f : 1.0f;
    playLayer->blocksRaycasts = !mapShown;
}

// The fill is a fraction: 30 health of 120 gives 0.25. A total of zero shows an empty bar and
// avoids the division.
void GameCanvas_Controller::Update_Health_Bar() {
    HeroController* hero = HeroController::instance.get();
    if (!hero || !Image_Health) return;
    Image_Health->SetFillAmount(
        hero->TotalHealth > 0.0f ? static_cast<float>(hero->Health) / hero->TotalHealth : 0.0f);
}

// Reads the save anew on each call, so new cash has to be saved before this is called.
void GameCanvas_Controller::Update_Text_Coin() {
    if (Text_Coin) Text_Coin->text = std::to_string(PlayerSave::Load().GameCash);
}

// On a phone the interact button is itself the prompt and `text` is not used.
void GameCanvas_Controller::ShowInteractionText(const std::string& text) {
    if (Mobile()) {
        SetShown(Button_Interact, true);
        return;
    }
    if (InteractionText) {
        InteractionText->text = text;
        InteractionText->gameObject().SetActive(true);
    }
}

// `forRiding` matters on a phone only: the button then stays active, as Hide_UI_For_Vehicle
// handles it by scale. The keyboard's text is cleared in either case.
void GameCanvas_Controller::HideInteractionText(bool forRiding) {
    if (Mobile()) {
        if (!forRiding) SetShown(Button_Interact, false);
        return;
    }
    if (InteractionText) {
        InteractionText->text.clear();
        InteractionText->gameObject().SetActive(false);
    }
}

void GameCanvas_Controller::Show_Damage_Effect() {
    if (Image_Damage) Image_Damage->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    // The impulse is assigned, not added, so hits in quick succession do not build up a stronger
    // shake.
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) camera->fCamShakeImpulse = 0.25f;
    if (Image_Damage) Image_Damage->color = Damage_Effect_Color;
    if (gameObject().activeInHierarchy()) StartCoroutine(DamageFlashEnd());
}

engine::Routine GameCanvas_Controller::DamageFlashEnd() {
    co_await engine::WaitForSeconds(0.5f);
    // The image may have been destroyed during the half second, hence the second check.
    if (Image_Damage) Image_Damage->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
}

// `panel` is taken by value so that the routine owns its Ref across the wait; a reference
// parameter could dangle by the time it resumes.
engine::Routine GameCanvas_Controller::HidePanelLater(engine::Ref<engine::GameObject> panel, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    SetShown(panel, false);
}

void GameCanvas_Controller::Show_Warning(const std::string& text) {
    if (!Panel_Objective_Warning) return;
    Panel_Objective_Warning->SetActive(true);
    if (engine::Text* label = FirstChildText(Panel_Objective_Warning)) label->text = text;
    // The hide still pending from an earlier warning is cancelled first. Without this, a warning
    // shown one second after another would vanish one second early.
    StopCoroutine(warningHide_);
    if (gameObject().activeInHierarchy())
        warningHide_ = StartCoroutine(HidePanelLater(Panel_Objective_Warning, kWarningSeconds));
}

// Has its own panel and its own handle, so it neither cuts short nor prolongs an objective
// warning.
void GameCanvas_Controller::Show_Locked_Warning() {
    if (!Panel_Warning) return;
    Panel_Warning->SetActive(true);
    StopCoroutine(lockedHide_);
    if (gameObject().activeInHierarchy())
        lockedHide_ = StartCoroutine(HidePanelLater(Panel_Warning, kWarningSeconds));
}

void GameCanvas_Controller::Show_Button_Hit() {
    if (Mobile()) SetShown(Button_Hit, true);
}

// Hides under either scheme, unlike Show_Button_Hit, so a button left over from the phone scheme
// can still be removed.
void GameCanvas_Controller::Hide_Button_Hit() {
    SetShown(Button_Hit, false);
}

// Sets the two groups to opposite states. The flag stops Update from applying the scheme again,
// which would override whatever has been shown or hidden since.
void GameCanvas_Controller::ApplyScheme(bool mobile) {
    for (const auto& object : phoneOnly) SetShown(object, mobile);
    for (const auto& object : keyboardOnly) SetShown(object, !mobile);
    schemeApplied_ = true;
}

// The hit and interact buttons are not shown here: they appear when needed, through
// Show_Button_Hit and ShowInteractionText.
void GameCanvas_Controller::Configure_For_Mobile() {
    SetShown(Joystick, true);
    SetShown(Touchpad, true);
    SetShown(Button_Jump, true);
    ApplyScheme(true);
}

// The buttons that come and go during play are hidden as well, since one of them may be up when
// the scheme changes.
void GameCanvas_Controller::Configure_For_PCConsole() {
    SetShown(Joystick, false);
    SetShown(Touchpad, false);
    SetShown(Button_Jump, false);
    SetShown(Button_Interact, false);
    SetShown(Button_Hit, false);
    SetShown(Button_Shield, false);
    SetShown(Button_Roar, false);  // a phone control like the others: the keyboard roars with R
    ApplyScheme(false);
}

void GameCanvas_Controller::ButtonClick() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->ButtonClickSFX, 1.0f);
}

// The phone buttons hold no game rules of their own: this one and those below pass the tap on to
// the hero, which decides what it does.
void GameCanvas_Controller::Click_Interact_Button() {
    if (HeroController* hero = HeroController::instance.get()) hero->CheckInteractionInputs();
}

void GameCanvas_Controller::Click_Hit_Button() {
    if (HeroController* hero = HeroController::instance.get()) hero->CheckWeaponHitInputs();
}

void GameCanvas_Controller::Click_Button_WeaponInOut() {
    if (HeroController* hero = HeroController::instance.get()) hero->GetActionOnWeapon();
}

void GameCanvas_Controller::Click_Button_Jump() {
    HeroController* hero = HeroController::instance.get();
    if (hero && hero->thirdPersonController) hero->thirdPersonController->JumpNow();
}

// The number is checked before the cast, from None to Pistol6 inclusive. A weapon added to the
// enum after Pistol6 is refused until this bound is moved.
void GameCanvas_Controller::Click_GetWeapon(int i) {
    HeroController* hero = HeroController::instance.get();
    if (!hero) return;
    if (i < static_cast<int>(WeaponType::None) || i > static_cast<int>(WeaponType::Pistol6)) {
        engine::Debug::LogWarning("GameCanvas_Controller: weapon " + std::to_string(i) + " does not exist");
        return;
    }
    hero->HoldTheWeapon(static_cast<WeaponType>(i));
}

// Text_Name is the object around the label: the name goes into the first Text among its children.
void GameCanvas_Controller::Update_ProfileDetails(const std::string& playerName,
                                                  const PlayerPortrait& portrait) {
    if (engine::Text* label = FirstChildText(Text_Name)) label->text = playerName;
    ShowPortrait(Image_Profile, portrait);
}

// Keeps the top `fraction` of the screen free. An inset of 0.1 puts the upper anchor at 0.9 and
// scales the modal areas to 1 - 0.1 * 0.8 = 0.92; the largest, 0.5, gives 0.5 and 0.6. The top
// area is only re-anchored, not scaled.
void GameCanvas_Controller::SetTopInset(float fraction) {
    topInset_ = std::clamp(fraction, 0.0f, 0.5f);
    if (topArea)
        if (auto* rect = topArea->GetComponent<engine::RectTransform>())
            rect->SetAnchorMax({1.0f, 1.0f - topInset_});
    const float scale = 1.0f - topInset_ * 0.8f;
    for (const auto& area : modalAreas) {
        if (!area) continue;
        if (auto* rect = area->GetComponent<engine::RectTransform>())
            rect->SetAnchorMax({1.0f, 1.0f - topInset_});
        area->transform().SetLocalScale({scale, scale, 1.0f});
    }
}

// Polled every frame, but the layout is redone only when the band changes. For that, kBannerBand
// must lie within the 0 to 0.5 that SetTopInset allows: a clamped value would never equal it, and
// the layout would be set every frame.
void GameCanvas_Controller::FollowBanner() {
    float band = 0.0f;
    if (Yieldra* sdk = Yieldra::Instance(); sdk && sdk->getbannerBeingShown()) {
        // Position codes: AdMob 0 top, 2 top left, 3 top right; MAX 0 top left, 1 top centre, 2 top right.
        // A banner request names its place for both networks at once, so both say where it is.
        const int admob = sdk->getAdmobBannerPosition();
        const int max = sdk->getMaxBannerPosition();
        // The banner requested in Start reads AdMob 2 and MAX 0, which passes; a position outside
        // these codes on either side leaves no band.
        const bool top = (admob == 0 || admob == 2 || admob == 3) && max >= 0 && max <= 2;
        if (top) band = kBannerBand;
    }
    if (band != topInset_) SetTopInset(band);
}

// As in the two checks below, a panel that is not assigned counts as closed.
bool GameCanvas_Controller::gameOverShown() const {
    return Panel_GameOver && Panel_GameOver->activeSelf();
}

bool GameCanvas_Controller::settingsShown() const {
    return Panel_Settings && Panel_Settings->activeSelf();
}

bool GameCanvas_Controller::inventoryShown() const {
    return Panel_Inventory && Panel_Inventory->activeSelf();
}

// Wider than isPaused, which the inventory and the game over leave unset although they stop time
// too.
bool GameCanvas_Controller::panelUp() const {
    return isPaused || settingsShown() || inventoryShown() || gameOverShown();
}

// The character shown is the one whose body is the player's visual (the selection as applied, without reading
// the store every frame).
bool GameCanvas_Controller::SelectedCharacterRoars() const {
    const HeroController* hero = HeroController::instance.get();
    if (!hero || !hero->bodyVisual) return false;
    // The two lists are matched by position and may differ in length: with six characters and four
    // roar flags, the last two characters do not roar.
    const std::size_t count = std::min(hero->Characters.size(), characterRoars.size());
    for (std::size_t i = 0; i < count; ++i)
        if (hero->Characters[i].Player.get() == hero->bodyVisual.get()) return characterRoars[i];
    return false;
}

// Confined leaves the pointer free to reach the panels but keeps it inside the window.
void GameCanvas_Controller::FreeCursor() {
    engine::Cursor::lockState = engine::CursorLockMode::Confined;
    engine::Cursor::visible = true;
}

// Does nothing on a phone, so Click_Continue and Click_CloseInventory can call it under either
// scheme.
void GameCanvas_Controller::LockCursorForPlay() {
    if (Mobile()) return;
    engine::Cursor::lockState = engine::CursorLockMode::Locked;
    engine::Cursor::visible = false;
}

}  // namespace MetroSandbox
