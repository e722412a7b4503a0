#pragma once
// GameCanvas_Controller: the gameplay scene's screen layer and the hub through which other parts reach its
// widgets. One per gameplay scene, published as `instance` on creation. Main thread only.
//
// It carries the health bar, the cash counter, the player's name and portrait, the interaction prompt (a text
// under keyboard and mouse, the interact button under the mobile scheme), the warnings, the damage flash,
// the pause, settings, inventory and game-over panels, the roar button of the dinosaur characters, the
// tutorial hint and the on-screen control groups for walking and for each vehicle kind; vehicle code shows
// one group and hides the others. Every reference may be empty; an operation skips what is missing.
//
// Screens and the time scale (pausing is the engine's time scale at 0):
//   playing (1) -> paused (Panel_Pause, 0, isPaused) -> settings (Panel_Settings, from the pause) -> paused
//   playing (1) -> inventory (Panel_Inventory, 0) -> playing
//   any -> game over (2 s of game time after it starts, then Panel_GameOver, 0) -> restart (1) or the menu
// The cursor follows the controller type: under keyboard and mouse it is locked and hidden in play and
// confined and visible while a panel is up; under the mobile scheme it stays confined and visible.
//
// Rules this class keeps beyond the plain operations:
// - The game over runs once per scene: the player's death, a fall-out trigger and repeated calls start it
//   only the first time, so the "Died" interstitial and the level-failed event are asked for once.
// - While the game over runs or shows, the inventory does not open (its close would resume time) and the
//   pause is refused once the panel is up.
// - Stored indices ("Profile", the selected character) are checked against the HUD's own lists; one outside
//   them falls back to entry 0.
// - Escape with the settings open goes back to the pause panel (the settings live inside the pause).
//
// Files: GameCanvas_Controller.cpp (start-up, prompt, bars, warnings, flash, the phone controls),
// GameCanvasPanels.cpp (keyboard shortcuts, pause, settings, inventory, scene changes, game over),
// GameCanvasVehicles.cpp (vehicle and helicopter buttons, engine power, roar, tutorial, sleep).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace MetroSandbox {

// A portrait of PlayerIcons: a sprite name and its colour (sprites draw as rectangles of their colour).
struct PlayerPortrait {
    std::string sprite;
    engine::Color color = engine::Color::white();
};

class GameCanvas_Controller : public engine::Component {
public:
    static engine::Ref<GameCanvas_Controller> instance;

    // ---- published references (scene data), read and switched by the player and the vehicles
    engine::Ref<engine::GameObject> CurrentPlayer;  // the player on foot, or the vehicle driven
    engine::Ref<engine::GameObject> HeroControllerObj;
    engine::Ref<engine::GameObject> TPSCamera;
    engine::Ref<engine::GameObject> HumanControls;
    engine::Ref<engine::GameObject> BikeControls;
    engine::Ref<engine::GameObject> CarControls;
    engine::Ref<engine::GameObject> HeliControls;
    engine::Ref<engine::GameObject> CarCamera;
    engine::Ref<engine::GameObject> InteractedVehicle;
    engine::Ref<engine::GameObject> Joystick;
    engine::Ref<engine::GameObject> Touchpad;
    engine::Ref<engine::GameObject> Button_Jump;
    engine::Ref<engine::GameObject> Button_Interact;
    engine::Ref<engine::GameObject> Button_Hit;
    engine::Ref<engine::GameObject> Button_Roar;
    engine::Ref<engine::GameObject> Button_Shield;
    engine::Ref<engine::GameObject> Button_Pause;
    engine::Ref<engine::Slider> Slider_EnginePower;
    engine::Ref<engine::Slider> MusicSlider;
    engine::Ref<engine::Slider> SoundSlider;
    engine::Ref<engine::GameObject> Panel_Inventory;
    bool isPaused = false;
    engine::Ref<engine::GameObject> MeatParticle;

    // ---- own widgets
    std::vector<PlayerPortrait> PlayerIcons;
    engine::Ref<engine::Image> ProfilePic;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::GameObject> Text_Name;  // its first child with a Text shows the name
    engine::Ref<engine::Image> Image_Profile;
    engine::Ref<engine::Image> Image_Health;  // filled, 0..1
    engine::Ref<engine::Text> Text_Coin;
    engine::Ref<engine::GameObject> FightTutorial;
    engine::Ref<engine::GameObject> DestroyTutotial;
    engine::Ref<engine::GameObject> Panel_Warning;
    engine::Ref<engine::GameObject> Panel_Objective_Warning;  // its first child carries a Text
    engine::Ref<engine::Image> Image_Damage;                  // full-screen flash
    engine::Color Damage_Effect_Color{1.0f, 0.0f, 0.0f, 0.35f};
    engine::Ref<engine::GameObject> Panel_Pause;
    engine::Ref<engine::GameObject> Panel_Settings;  // opened from the pause panel
    engine::Ref<engine::GameObject> Panel_GameOver;
    engine::Ref<engine::Text> InteractionText;
    engine::Ref<engine::Image> Image_Sleeping;
    std::string roarAnimationName = "Roar";
    bool isRoaring = false;

    // ---- scheme-dependent parts of the layout (may be empty)
    // Per control group, the phone buttons (shown under the mobile scheme) and the keyboard hint (shown
    // under keyboard and mouse): the vehicle code switches the group, the scheme switches what is inside.
    std::vector<engine::Ref<engine::GameObject>> phoneOnly;
    std::vector<engine::Ref<engine::GameObject>> keyboardOnly;
    // The visible face of Button_Roar: the vehicles switch Button_Roar, the selected character's kind
    // switches the face (only the dinosaurs roar).
    engine::Ref<engine::GameObject> roarFace;
    // Per character of the player's roster, in order: whether it roars.
    std::vector<bool> characterRoars;
    // The top row (player card, cash, pause button, warnings) sits in this full-width area; its top edge
    // moves down by SetTopInset so that a banner at the top of the screen does not cover it: while the SDK
    // shows its banner at the top, the row keeps below kBannerBand of the screen's height.
    engine::Ref<engine::GameObject> topArea;
    static constexpr float kBannerBand = 0.25f;
    // The areas the full-screen panels centre their cards in: below the banner band too, and scaled down
    // with it so that the cards fit.
    std::vector<engine::Ref<engine::GameObject>> modalAreas;
    // What play shows (controls, prompt, top row, hints): faded out and passed through while the world map
    // shows, so the map is seen whole.
    engine::Ref<engine::CanvasGroup> playLayer;

    static constexpr float kWarningSeconds = 1.5f;
    static constexpr float kGameOverDelay = 2.0f;
    static constexpr float kRoarSeconds = 2.5f;
    static constexpr float kTutorialDelay = 2.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- operations called by other parts
    // Health bar fill = the player's Health / TotalHealth; nothing without a player.
    void Update_Health_Bar();
    // The cash text shows the stored "GameCash".
    void Update_Text_Coin();
    // Mobile: shows Button_Interact. Keyboard and mouse: shows `text` in InteractionText.
    void ShowInteractionText(const std::string& text);
    // Mobile: hides Button_Interact unless forRiding (then the button stays, to get off). Keyboard and mouse:
    // empties and hides InteractionText.
    void HideInteractionText(bool forRiding);
    // Damage flash for 0.5 s and a camera shake of 0.25.
    void Show_Damage_Effect();
    // Game over, once per scene: 2 s of game time, the failed sound, time scale 0, the interstitial "Died",
    // the level-failed progression event, then Panel_GameOver (and the pointer freed under keyboard and
    // mouse). A second start (another death, a fall-out trigger) ends at once.
    engine::Routine ShowGameOverPanel();
    void Show_GameOver();
    // Shows Panel_Objective_Warning with `text`; it hides 1.5 s after the last call.
    void Show_Warning(const std::string& text);
    // Shows Button_Hit, only under the mobile scheme; Hide_Button_Hit hides it.
    void Show_Button_Hit();
    void Hide_Button_Hit();
    void Show_Button_WeaponInOut() {}
    void Hide_Button_WeaponInOut() {}
    // Mobile: shows Joystick, Touchpad and Button_Jump. Keyboard and mouse: hides every phone control
    // (Joystick, Touchpad, Button_Jump, Button_Interact, Button_Hit, Button_Shield, Button_Roar). Both also
    // switch the phone buttons and keyboard hints inside the control groups.
    void Configure_For_Mobile();
    void Configure_For_PCConsole();
    // Closes the inventory: under keyboard and mouse the pointer is locked again; time scale 1 (not while the
    // game over shows); Panel_Inventory hides.
    void Click_CloseInventory();
    // The click sound through the music player.
    void ButtonClick();
    // Leave the ridden bike, or the driven car (nothing without one).
    void VehicleOut();
    void VehicleCarOut();

    // ---- operations bound to on-screen controls
    void Click_Interact_Button();
    void Click_Hit_Button();
    void Click_Button_WeaponInOut();
    void Click_Button_Jump();
    // HoldTheWeapon(i as a WeaponType); values outside the weapons are ignored.
    void Click_GetWeapon(int i);
    // Starts the roar (animation state roarAnimationName, the roar sound) unless one runs; 2.5 s long.
    void Click_Roar_Button();
    void Helicopter_Up_Down();
    void Helicopter_Up_Up();
    void Helicopter_Down_Down();
    void Helicopter_Down_Up();
    // The engine-power slider's value, rounded half to even, to the current airplane's EngineLevel.
    void Change_Engine();
    void Click_ButtonPause();
    void Show_Inventory();
    void Show_Locked_Warning();
    void Click_Pause();
    void Click_Continue();
    void Click_Restart();
    void Click_BacktoMenu();
    // Hides Panel_Pause and shows Panel_Settings; Click_Close_Settings does the reverse.
    void Click_Settings();
    void Click_Close_Settings();
    void SetMusicVolumePause();
    void SetSoundVolumePause();
    // Stores "Tutorial" = 1 and hides both tutorial hints.
    void TutorialEnd();
    // Button_Hit, Button_Interact, Button_Jump and Button_Shield at scale 1, or 0 (still active, invisible).
    void Show_UI_For_Vehicle();
    void Hide_UI_For_Vehicle();
    // The name into the text under Text_Name and the portrait into Image_Profile.
    void Update_ProfileDetails(const std::string& playerName, const PlayerPortrait& portrait);
    // Shows Image_Sleeping for 1 s.
    engine::Routine SleepingEffect();

    // ---- layout and queries
    // Fades the play layer out while the world map shows and back in when it hides (every frame, and at once
    // when the map is toggled, so a touch right after the toggle reaches the controls).
    void RefreshPlayLayer();
    // Keeps the top row below a banner the SDK shows at the top of the screen (none, or one at the bottom:
    // the row stays at the top).
    void FollowBanner();
    // Moves the top row's area down by `fraction` of the screen's height (0 = at the top of the screen).
    void SetTopInset(float fraction);
    float topInset() const { return topInset_; }
    // True once the game-over sequence has begun (for the autoplay report and the inventory rule).
    bool gameOverStarted() const { return gameOverStarted_; }
    bool gameOverShown() const;
    bool settingsShown() const;
    bool inventoryShown() const;
    // Any panel that stops play is up (pause, settings, inventory, game over).
    bool panelUp() const;
    // The portrait index the stored "Profile" names, or 0 when it names none of PlayerIcons.
    int ProfileIndex() const;
    // Whether the selected character roars (a dinosaur); false for an index outside characterRoars.
    bool SelectedCharacterRoars() const;

private:
    engine::Routine DamageFlashEnd();
    engine::Routine HidePanelLater(engine::Ref<engine::GameObject> panel, float seconds);
    engine::Routine TutorialRoutine();
    engine::Routine RoarEnd();
    void HandleKeyboardShortcuts();
    // Under keyboard and mouse the jump and sprint keys hold the helicopter's climb and descent buttons.
    void FlyWithKeys();
    void ApplyScheme(bool mobile);
    void FreeCursor();
    void LockCursorForPlay();

    engine::Coroutine warningHide_;
    engine::Coroutine lockedHide_;
    bool gameOverStarted_ = false;
    bool schemeApplied_ = false;
    float topInset_ = 0.0f;
};

}  // namespace MetroSandbox
