#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

class Scene;

// Steps every loaded scene's physics world at each fixed step (after that step's FixedUpdates) and so
// delivers its contacts. One per Engine: it lives as a service of the engine's DontDestroyOnLoad scene, made
// by the first PhysicsWorld, and goes away with the engine.
class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(Scene& owner);
    void FixedStep(Scene& scene, float dt) override;

    // Makes sure the current Engine (if any) has its PhysicsSystem.
    static void EnsureRunning();
};

}  // namespace engine
