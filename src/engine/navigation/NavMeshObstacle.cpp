/*
 * Registers the obstacle with its scene's navigation world on enable; disable goes through the
 * remembered world_, which is null if that world was destroyed first.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {

void NavMeshObstacle::OnEnable() {
    if (Scene* scene = gameObject().scene()) scene->Service<NavMeshWorld>().Register(*this);
}

void NavMeshObstacle::OnDisable() {
    if (world_) world_->Unregister(*this);
}

}  // namespace engine
