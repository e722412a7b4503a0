/*
 * Publishes the scene's manager, builds its input actions and applies the control scheme. Awake
 * creates and enables the actions; Start then sets the time scale, the HUD layout and the cursor
 * from controllerType, which has to be set before Start runs. UsesKeyboardMouse reads the same
 * field through Instance, so a later change alters that answer but not the HUD or the cursor.
 */
#include "gameplay/player/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "gameplay/hud/GameCanvas_Controller.h"

namespace MetroSandbox {

engine::Ref<GameManager> GameManager::Instance;

std::string GameManager::KeyboardBinding(engine::KeyCode key) {
    return "<Keyboard>/" + std::string(engine::KeyCodeName(key));
}

bool GameManager::UsesKeyboardMouse() {
    return !Instance || Instance->controllerType == ControllerType::KeyboardMouse;
}

void GameManager::Awake() {
    Instance = this;
    if (Environment) Environment->SetActive(true);

    using engine::InputAction;
    using engine::InputActionType;
    auto button = [](InputAction& action, const std::string& actionName, const std::string& path) {
        action = InputAction(actionName, InputActionType::Button, path);
        action.Enable();
    };
    // The Keycode_ fields are read once, here; changing one later does not rebind its action.
    button(interactAction, "Interact", KeyboardBinding(Keycode_Interact));
    button(weapondrawAction, "WeaponDraw", KeyboardBinding(Keycode_WeaponDraw));
    button(sprintAction, "Sprint", KeyboardBinding(Keycode_Sprint));
    button(jumpAction, "Jump", KeyboardBinding(Keycode_Jump));
    button(inventoryAction, "Inventory", KeyboardBinding(Keycode_Inventory));
    button(hornAction, "Horn", KeyboardBinding(Keycode_Horn));
    button(mapAction, "Map", KeyboardBinding(Keycode_Map));
    button(escapeAction, "Escape", "<Keyboard>/escape");
    button(weapon1Action, "Weapon1", "<Keyboard>/1");
    button(weapon2Action, "Weapon2", "<Keyboard>/2");
    button(weapon3Action, "Weapon3", "<Keyboard>/3");

    // One action takes the stick directly or combines four keys into a 2D vector, so readers need
    // not know which device moves the player.
    moveAction = InputAction("Move", InputActionType::Value, "<Gamepad>/leftStick");
    moveAction.AddCompositeBinding("2DVector")
        .With("Up", "<Keyboard>/w")
        .With("Down", "<Keyboard>/s")
        .With("Left", "<Keyboard>/a")
        .With("Right", "<Keyboard>/d");
    moveAction.Enable();
}

void GameManager::Start() {
    // timeScale is static and not part of the scene, so a pause left by an earlier one would
    // otherwise carry over.
    engine::Time::timeScale = 1.0f;
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (controllerType == ControllerType::Mobile) {
        if (hud) hud->Configure_For_Mobile();
        engine::Cursor::visible = true;
        engine::Cursor::lockState = engine::CursorLockMode::Confined;
    } else {
        if (hud) hud->Configure_For_PCConsole();
        engine::Cursor::visible = false;
        engine::Cursor::lockState = engine::CursorLockMode::Locked;
    }
}

}  // namespace MetroSandbox
