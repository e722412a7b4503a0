#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class Scene;
struct NavMeshInputGeometry;
class NavMeshSources;

// What a build did (NavMeshBuilder::Build, NavMeshWorld::Build).
struct NavMeshBuildReport {
    int sources = 0;    // colliders taken
    int triangles = 0;  // input triangles
    int tiles = 0;      // tiles holding walkable polygons
    int polygons = 0;
    double milliseconds = 0.0;
    std::vector<std::string> warnings;
};

// The navigation of one scene: its walkable mesh (in tiles), the queries on it, and the crowd of its agents
// and obstacles. Scene::Service<NavMeshWorld>() creates it on first use (empty: no mesh) and destroys it with
// the scene, after the scene's objects; agents and obstacles register themselves while enabled. The
// NavigationSystem steps every loaded scene's world once per frame, before Update.
//
// Building replaces the whole mesh; RebuildTiles rebuilds the tiles that overlap a box from new geometry;
// carving obstacles rebuild their tiles by themselves. Agents on a rebuilt part of the mesh find their place
// and their path again. Main thread only (a build may use worker threads inside the call).
class NavMeshWorld {
public:
    explicit NavMeshWorld(Scene& scene);
    // A world of no scene, stepped by its owner (tools and benchmarks).
    NavMeshWorld();
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    // Builds the mesh from `geometry` with `settings` (sanitized), replacing the current one; agents waiting
    // for a mesh are placed on it. `progress` (optional) is called with the fraction of tiles done, 0..1.
    NavMeshBuildReport Build(const NavMeshInputGeometry& geometry, const NavMeshBuildSettings& settings,
                             const std::function<void(float)>& progress = {});
    // The same from geometry given directly (a plan of the scene's solids).
    NavMeshBuildReport Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings,
                             const std::function<void(float)>& progress = {});
    // Takes over the mesh (and its build geometry and settings) of `prepared`, a world of no scene built
    // beforehand, replacing this world's; `prepared` is left empty. Agents waiting here are placed on it.
    void Adopt(NavMeshWorld& prepared);
    // Replaces the build geometry and rebuilds the tiles that overlap `area` (all tiles when it has no size)
    // with the settings of the last build. Returns the number of tiles rebuilt (0 without a mesh).
    int RebuildTiles(const NavMeshInputGeometry& geometry, const Bounds& area);
    // Drops the mesh; agents go off it and wait for the next build.
    void Clear();

    // Whether a build has run (even one that gave an empty mesh).
    bool isBuilt() const;
    bool hasMesh() const;
    int tileCount() const;
    int polygonCount() const;
    const NavMeshBuildSettings& settings() const;
    int agentCount() const;
    int obstacleCount() const;

    // The queries of NavMesh, on this world.
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);
    bool FindClosestEdge(const Vector3& source, NavMeshHit& hit, int areaMask);
    NavMesh::Triangulation CalculateTriangulation() const;

    // Moves the agents and obstacles by `dt` scaled seconds and writes the agents' transforms. Nothing
    // moves for dt <= 0.
    void Step(float dt);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
