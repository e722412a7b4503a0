#pragma once
// HudBuilder: builds the gameplay HUD on a canvas object, the same for every gameplay scene: the canvas (a
// 1280 x 720 layout scaled to the screen, width and height weighed alike, so from 640 x 360 to 2560 x 1440
// every part keeps its place at its corner or edge and its proportions), its event system, every widget and
// panel of GameCanvas_Controller with their bindings, the inventory button of InventoryManager and the map's
// panel, button and top-down camera of MapAndRadarManager.
//
// Drawing order (later on top): the damage flash and the sleep cover; the on-foot controls (touchpad,
// joystick, buttons, keyboard hints), the vehicle groups (hidden) and the engine-power slider (hidden); the
// prompt; the top row (player card with portrait, name and health; cash; the phone's pause, inventory and map
// buttons; the two warnings); the tutorial hints; the growth notice; the map frame; then the full-screen
// panels, each over a backdrop that takes every pointer: inventory, pause, settings, game over.
//
// Widgets that no part shows yet (the vehicle groups, the shield button, the engine-power slider, the
// destroy hint) are built hidden, never left out. Main thread only.

#include <vector>

#include "engine/core/Ref.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/ControllerType.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace MetroSandbox {

class InventoryManager;
class MapAndRadarManager;
class SimpleJoystick;

struct HudBuildOptions {
    // The scheme the HUD starts in (GameManager applies the stored one again on its first frame).
    ControllerType controllerType = ControllerType::KeyboardMouse;
    // Per character of the roster, whether it roars (the dinosaurs).
    std::vector<bool> characterRoars;
    // The portraits of the player's card, by the stored "Profile"; empty takes DefaultPortraits().
    std::vector<PlayerPortrait> portraits;
    engine::Ref<InventoryManager> inventory;
    engine::Ref<MapAndRadarManager> map;
};

class HudBuilder {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    // The avatars a player picks from in the profile: red, green, blue, gold.
    static std::vector<PlayerPortrait> DefaultPortraits();

    // Builds everything under `canvasObject` (which holds `hud`) and returns the on-foot joystick.
    static SimpleJoystick* Build(engine::Scene& scene, GameCanvas_Controller& hud,
                                 engine::GameObject& canvasObject, const HudBuildOptions& options);
};

}  // namespace MetroSandbox
