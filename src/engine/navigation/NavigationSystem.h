#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

class Scene;

// Steps every loaded scene's NavMeshWorld once per frame, before Update, by the frame's scaled time (agents
// move, obstacles follow their objects, carving tiles are rebuilt). One per Engine: a service of the
// engine's DontDestroyOnLoad scene, made by the first NavMeshWorld, gone with the engine.
class NavigationSystem : public EngineSystem {
public:
    explicit NavigationSystem(Scene& owner);
    void BeforeUpdate() override;

    // Makes sure the current Engine (if any) has its NavigationSystem.
    static void EnsureRunning();
};

}  // namespace engine
