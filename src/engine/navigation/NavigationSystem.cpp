/*
 * Hooks navigation into the engine's frame: requesting the service through EnsureRunning
 * constructs it, the constructor registers it with the current engine, and BeforeUpdate steps the
 * loaded scenes' worlds.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {

NavigationSystem::NavigationSystem(Scene& owner) {
    (void)owner;
    if (Engine* e = Engine::Current()) e->AddSystem(this);
}

void NavigationSystem::BeforeUpdate() {
    Engine* e = Engine::Current();
    if (!e) return;
    // A scene for which FindService returns null is skipped.
    for (Scene* scene : e->loadedScenes())
        if (NavMeshWorld* world = scene->FindService<NavMeshWorld>()) world->Step(Time::deltaTime);
}

void NavigationSystem::EnsureRunning() {
    if (Engine* e = Engine::Current()) e->dontDestroyOnLoadScene().Service<NavigationSystem>();
}

}  // namespace engine
