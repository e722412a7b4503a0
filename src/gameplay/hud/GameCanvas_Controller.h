#pragma once
// GameCanvas_Controller: the gameplay scene's screen layer and the hub through which other parts reach its
// widgets. One per gameplay scene, published as `instance` on creation.
//
// This class carries what the player on foot needs: the interaction prompt (a text under keyboard and mouse,
// the interact button under the mobile scheme), the health bar and cash text, the damage flash, the game-over
// sequence, the warnings, the mobile control layout and the published control groups and cameras that the
// player and vehicles switch. Pause, inventory, settings, roar and the vehicle buttons are added by the HUD's
// own work. Every reference may be empty; an operation skips what is missing. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace MetroSandbox {

class GameCanvas_Controller : public engine::Component {
public:
    static engine::Ref<GameCanvas_Controller> instance;

    // Published references (scene data), switched by the player and the vehicles.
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
    engine::Ref<engine::GameObject> Panel_Inventory;
    engine::Ref<engine::GameObject> Panel_GameOver;
    engine::Ref<engine::GameObject> Panel_Warning;
    engine::Ref<engine::GameObject> Panel_Objective_Warning;  // its first child carries a Text
    engine::Ref<engine::GameObject> MeatParticle;
    bool isPaused = false;

    // Own widgets.
    engine::Ref<engine::Text> InteractionText;
    engine::Ref<engine::Text> Text_Coin;
    engine::Ref<engine::Image> Image_Health;  // filled, 0..1
    engine::Ref<engine::Image> Image_Damage;  // full-screen flash
    engine::Color Damage_Effect_Color{1.0f, 0.0f, 0.0f, 0.35f};
    std::string roarAnimationName = "Roar";
    bool isRoaring = false;  // a roar is playing (2.5 s)

    void Awake() override;

    // Mobile: shows Button_Interact. Keyboard and mouse: shows `text` in InteractionText.
    void ShowInteractionText(const std::string& text);
    // Mobile: hides Button_Interact unless forRiding (then the button stays, to get off). Keyboard and mouse:
    // empties and hides InteractionText.
    void HideInteractionText(bool forRiding);
    // Health bar fill = the player's Health / TotalHealth; nothing without a player.
    void Update_Health_Bar();
    // The cash text shows the stored "GameCash".
    void Update_Text_Coin();
    // Damage flash for 0.5 s and a camera shake of 0.25.
    void Show_Damage_Effect();
    // Shows Button_Hit, only under the mobile scheme; Hide_Button_Hit hides it.
    void Show_Button_Hit();
    void Hide_Button_Hit();
    void Show_Button_WeaponInOut() {}
    void Hide_Button_WeaponInOut() {}
    // Game over: 2 s of game time, the failed sound, time scale 0, the interstitial "Died", the level-failed
    // progression event, then Panel_GameOver (and the pointer freed under keyboard and mouse).
    engine::Routine ShowGameOverPanel();
    void Show_GameOver();
    // Shows Panel_Objective_Warning with `text`; it hides 1.5 s after the last call.
    void Show_Warning(const std::string& text);
    // Shows Panel_Warning; it hides 1.5 s after the last call.
    void Show_Locked_Warning();
    // Mobile: shows Joystick, Touchpad and Button_Jump. Keyboard and mouse: hides every phone control
    // (Joystick, Touchpad, Button_Jump, Button_Interact, Button_Hit, Button_Shield, Button_Roar).
    void Configure_For_Mobile();
    void Configure_For_PCConsole();

    // On-screen control bindings.
    void Click_Interact_Button();
    void Click_Hit_Button();
    void Click_Button_WeaponInOut();
    void Click_Button_Jump();
    void Click_GetWeapon(int i);
    // The roar, unless one is playing: the player's state machine plays roarAnimationName on layer 0 from
    // the start, the audio manager's roarsfx sounds at 0.5, and isRoaring holds for 2.5 s of game time.
    void Click_Roar_Button();

    // True while the game-over sequence has begun (for the autoplay report).
    bool gameOverStarted() const { return gameOverStarted_; }

private:
    engine::Routine DamageFlashEnd();
    engine::Routine RoarEnd();
    engine::Routine HidePanelLater(engine::Ref<engine::GameObject> panel, float seconds);

    engine::Coroutine warningHide_;
    engine::Coroutine lockedHide_;
    bool gameOverStarted_ = false;
};

}  // namespace MetroSandbox
