#pragma once
// GameManager: the gameplay scene's bootstrap object and the owner of its input map.
//
// One per gameplay scene, published as GameManager::Instance on creation (the newest instance wins). On
// creation it switches the city environment on and builds and enables every input action that the player,
// the vehicles, the HUD and the speech bubbles read (InputActions below; they live as long as this object and
// are never disabled). On its first frame it sets the time scale to 1 and applies the control scheme:
// keyboard and mouse (touch controls hidden, pointer hidden and locked) or mobile (joystick, touchpad and
// jump button shown, pointer visible and confined).
//
// Key codes are scene values. A key code's enumeration name serves as the last segment of its keyboard
// binding ("<Keyboard>/" + name) and in the HUD prompt; a key code that is no keyboard control name (a mouse
// button's, say) gives an action that never fires, while the prompt still shows its name.
// Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"
#include "engine/input/KeyCode.h"
#include "gameplay/player/ControllerType.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class GameManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> Environment;
    ControllerType controllerType = ControllerType::KeyboardMouse;
    static engine::Ref<GameManager> Instance;

    engine::KeyCode Keycode_Interact = engine::KeyCode::E;
    engine::KeyCode Keycode_WeaponDraw = engine::KeyCode::Q;
    engine::KeyCode Keycode_Sprint = engine::KeyCode::LeftShift;
    engine::KeyCode Keycode_Jump = engine::KeyCode::Space;
    engine::KeyCode Keycode_Inventory = engine::KeyCode::I;
    engine::KeyCode Keycode_Horn = engine::KeyCode::H;
    engine::KeyCode Keycode_Map = engine::KeyCode::M;

    engine::InputAction interactAction;
    engine::InputAction weapondrawAction;
    engine::InputAction sprintAction;
    engine::InputAction jumpAction;
    engine::InputAction inventoryAction;
    engine::InputAction hornAction;
    engine::InputAction mapAction;
    engine::InputAction moveAction;
    engine::InputAction escapeAction;
    engine::InputAction weapon1Action;
    engine::InputAction weapon2Action;
    engine::InputAction weapon3Action;

    // The keyboard binding path of a key code: "<Keyboard>/" + its enumeration name.
    static std::string KeyboardBinding(engine::KeyCode key);

    void Awake() override;
    void Start() override;

    // True when the keyboard-and-mouse scheme is active (also when there is no GameManager: a scene without
    // one is driven from the keyboard).
    static bool UsesKeyboardMouse();
};

}  // namespace MetroSandbox
