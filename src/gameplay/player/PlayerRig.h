#pragma once
// PlayerRig: builds the on-foot player and the gameplay scene objects it works with, the same way for every
// scene that has a player (the Playground, the city) and for tests:
//
//   "GameManager"  GameManager (input map, control scheme), AudioManager with its sources, InventoryManager,
//                  ObjectiveManager with the objective path, MapAndRadarManager, the speech bubbles and the
//                  radar, minimap, target pointer, sky and weather (ObjectiveHud, RadarHud)
//   "GameCanvas"   GameCanvas_Controller with every widget and panel of the HUD (HudBuilder), the mobile
//                  controls (SimpleJoystick among them); "MapCamera", the world map's top-down view
//   "Main Camera"  Camera (tag "MainCamera"), AdvancedTPSCamera, AudioListener
//   "Player"       tag "Player", layer kPlayerLayer: CharacterController (its only collider, so it is also
//                  the interaction collider), Animator, ThirdPersonController, HeroController, the swimming
//                  sound; children: the camera root, one body per roster character (its feet and weapon
//                  models, a CharacterWeaponSelector; each pistol's FireScript takes its stats and sounds
//                  from the weapon table), the swimming effect and the growth effect (`powerup`).
//   "GenericObjectPool"  the object pool with the bullet and impact templates (CombatSetup)
//
// The player's transform is at its feet. Everything is built inside one construction batch, so the fields set
// here are in place when the components awake. The rig names layer kPlayerLayer "Player". Main thread only.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/player/ControllerType.h"

namespace engine {
class AnimatorController;
class AudioClipLibrary;
class GameObject;
class Scene;
}  // namespace engine

namespace MetroSandbox {

class AdvancedTPSCamera;
class AudioManager;
class GameCanvas_Controller;
class GameManager;
class GenericObjectPool;
class HeroController;
class InventoryManager;
class MapAndRadarManager;
class ObjectiveManager;
class SimpleJoystick;
class ThirdPersonController;

struct PlayerRigOptions {
    ControllerType controllerType = ControllerType::KeyboardMouse;
    engine::Vector3 spawnPosition;
    float spawnYaw = 0.0f;  // degrees
    CharacterRoster roster = CharacterRoster::BuiltIn();
    // The animation controller of the characters whose profile names none that loads; when null the rig
    // loads "animation/PlayerAnimator".
    std::shared_ptr<const engine::AnimatorController> defaultController;
    // The sound table; when null the rig loads "sounds/GameplaySounds".
    std::shared_ptr<const engine::AudioClipLibrary> sounds;
    // The object GameManager switches on at creation (the level).
    engine::Ref<engine::GameObject> environment;
    float walkSpeed = 2.0f;
    float sprintSpeed = 5.335f;
};

struct PlayerRig {
    engine::Ref<GameManager> manager;
    engine::Ref<HeroController> hero;
    engine::Ref<ThirdPersonController> motor;
    engine::Ref<AdvancedTPSCamera> camera;
    engine::Ref<GameCanvas_Controller> hud;
    engine::Ref<AudioManager> audio;
    engine::Ref<InventoryManager> inventory;
    engine::Ref<ObjectiveManager> objectives;
    engine::Ref<MapAndRadarManager> map;
    engine::Ref<SimpleJoystick> joystick;
    engine::Ref<GenericObjectPool> pool;

    static constexpr int kPlayerLayer = 8;
    static constexpr float kCapsuleHeight = 1.8f;
    static constexpr float kCapsuleRadius = 0.35f;
    // Height of the camera's follow target above the feet. The camera orbits `height` above it, pitched 10
    // degrees down, so this places the standing character in the lower third of the view with the camera's
    // own distance and height (4 and 1.5 for the hero: feet about 8 % above the bottom edge, middle at a
    // quarter); a chest-high root put the feet below the edge.
    static constexpr float kCameraRootHeight = 0.5f;
    // Where the follow target goes while aiming: the shoulder, so the close aiming view looks over it.
    static constexpr float kAimingRootHeight = 1.4f;

    static PlayerRig Build(engine::Scene& scene, const PlayerRigOptions& options);
};

}  // namespace MetroSandbox
