#pragma once
// A test world for the gameplay kit: the engine on the virtual clock with the input system and a scripted
// player, physics settings and layer names reset, a memory preference store, the assets' resources, and
// helpers to lay out static boxes and build the player rig. One at a time, like TestWorld.

#include <string>
#include <utility>

#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "gameplay/player/PlayerRig.h"

namespace ruzo::test {

class GameplayWorld {
public:
    explicit GameplayWorld(double frameSeconds = 1.0 / 60.0) : world(frameSeconds) {
        engine::Physics::ResetSettings();
        engine::LayerMask::ResetNames();
        engine::PlayerPrefs::UseMemory();
        engine::PlayerPrefs::DeleteAll();
        engine::Resources::SetRoot(std::string(RUZO_SOURCE_DIR) + "/assets/resources");
    }
    ~GameplayWorld() {
        engine::PlayerPrefs::DeleteAll();
        engine::Physics::ResetSettings();
        engine::LayerMask::ResetNames();
    }
    GameplayWorld(const GameplayWorld&) = delete;
    GameplayWorld& operator=(const GameplayWorld&) = delete;

    // A static box centred at `centre`, on the default layer (ground for the player), or a trigger.
    engine::GameObject* Box(std::string name, const engine::Vector3& centre, const engine::Vector3& size,
                            std::string tag = "Untagged", bool trigger = false) {
        engine::GameObject* go = world.Create(std::move(name));
        go->tag = std::move(tag);
        go->transform().SetPosition(centre);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    // Flat ground with its top at y = 0.
    engine::GameObject* Ground() { return Box("Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}); }

    MetroSandbox::PlayerRig BuildPlayer(MetroSandbox::PlayerRigOptions options = {}) {
        return MetroSandbox::PlayerRig::Build(world.scene(), options);
    }

    TestWorld world;
    engine::InputSystem input;
    engine::ScriptedInputDevice device;
};

}  // namespace ruzo::test
