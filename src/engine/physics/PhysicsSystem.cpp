/*
 * Registers itself with the current engine when constructed and passes each fixed step on to the
 * given scene's physics world, doing nothing if the scene has none.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsSystem::PhysicsSystem(Scene& owner) {
    (void)owner;
    if (Engine* e = Engine::Current()) e->AddSystem(this);
}

void PhysicsSystem::FixedStep(Scene& scene, float dt) {
    if (PhysicsWorld* world = scene.FindService<PhysicsWorld>()) world->Step(dt);
}

void PhysicsSystem::EnsureRunning() {
    if (Engine* e = Engine::Current()) e->dontDestroyOnLoadScene().Service<PhysicsSystem>();
}

}  // namespace engine
