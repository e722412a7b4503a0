#pragma once

#include <functional>

#include "engine/math/Bounds.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {

class Scene;

// Builds a scene's walkable mesh from its geometry (NavMeshBuildSettings::collectGeometry says which) into
// the scene's NavMeshWorld. Scene builders call Build once their objects exist (colliders need not be awake
// yet); the report says how long it took. Main thread only.
class NavMeshBuilder {
public:
    // Replaces the scene's mesh. `progress` (optional) receives the fraction done, 0..1. An empty scene
    // gives an empty mesh: every query answers "no path".
    static NavMeshBuildReport Build(Scene& scene, const NavMeshBuildSettings& settings = {},
                                    const std::function<void(float)>& progress = {});
    // Gathers the scene's geometry again and rebuilds the tiles that overlap `area` (a door opened, a wall
    // placed), with the settings of the last build. Returns the tiles rebuilt (0 when nothing was built).
    static int UpdateArea(Scene& scene, const Bounds& area);
};

}  // namespace engine
