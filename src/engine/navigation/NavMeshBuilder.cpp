/*
 * Connects a scene to its NavMeshWorld in two stages: the scene's colliders are collected into
 * triangles, then the world builds tiles from them. A partial update collects the whole scene
 * again, but does nothing until a mesh has been built.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshInputGeometry.h"

namespace engine {

NavMeshBuildReport NavMeshBuilder::Build(Scene& scene, const NavMeshBuildSettings& settings,
                                         const std::function<void(float)>& progress) {
    const NavMeshBuildSettings clean = settings.Sanitized();
    const NavMeshInputGeometry geometry = NavMeshInputGeometry::Collect(scene, clean);
    return scene.Service<NavMeshWorld>().Build(geometry, settings, progress);
}

int NavMeshBuilder::UpdateArea(Scene& scene, const Bounds& area) {
    NavMeshWorld* world = scene.FindService<NavMeshWorld>();
    if (!world || !world->isBuilt()) return 0;
    const NavMeshInputGeometry geometry = NavMeshInputGeometry::Collect(scene, world->settings());
    return world->RebuildTiles(geometry, area);
}

}  // namespace engine
