#pragma once
// Private to engine/navigation: the Recast/Detour side of NavMeshWorld. Nothing outside this folder includes
// it.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshInputGeometry.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class Scene;

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "agents store polygon references as unsigned int");

inline const float* Ptr(const Vector3& v) {
    return &v.x;
}
inline Vector3 FromDt(const float* p) {
    return Vector3(p[0], p[1], p[2]);
}

// A hole to cut into the mesh: a convex footprint (already grown by the agent radius) between two heights,
// or an upright cylinder.
struct NavCarveVolume {
    bool cylinder = false;
    float verts[3 * 16] = {};
    int vertexCount = 0;
    float bottom = 0.0f, top = 0.0f;
    Vector3 base;  // cylinder: centre of the bottom
    float radius = 0.0f;
    Vector3 boundsMin, boundsMax;  // box around the volume
};

struct NavObstacleRecord {
    NavMeshObstacle* obstacle = nullptr;
    std::vector<int> slots;  // crowd slots of the circles covering the footprint
    Vector3 lastPosition;
    bool hasLast = false;
    Vector3 restPosition;
    float restTime = 0.0f;
    bool carved = false;
    NavCarveVolume carve;
};

struct NavMeshWorld::Impl {
    Scene* scene = nullptr;
    NavMeshBuildSettings settings;
    bool built = false;

    // Build input, kept for tile rebuilds, sorted into tiles.
    NavMeshInputGeometry geometry;
    float origin[3] = {0, 0, 0};
    float tileWorld = 0.0f;
    int tilesX = 0, tilesZ = 0;
    int borderVoxels = 0;
    float minY = 0.0f, maxY = 0.0f;
    std::vector<std::vector<int>> tileTris;

    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int crowdCapacity = 0;

    std::vector<NavMeshAgent*> agents;     // registered (enabled) agents, in registration order
    std::vector<NavMeshAgent*> slotAgent;  // crowd slot -> agent (nullptr: free or an obstacle circle)
    std::vector<std::unique_ptr<NavObstacleRecord>> obstacles;
    int filterMasks[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
    int filterCount = 0;
    std::set<std::pair<int, int>> dirtyTiles;
    bool warnedFilters = false;

    ~Impl();
    void FreeDetour();

    // Building (NavMeshBuild.cpp).
    void SortIntoTiles();
    std::vector<unsigned char> BuildTileData(int tx, int tz) const;
    void RebuildTile(int tx, int tz);
    void RebuildDirtyTiles();
    void MarkTilesDirty(const Vector3& lo, const Vector3& hi);

    // Queries (NavMeshQueries.cpp).
    void SetUpFilter(dtQueryFilter& filter, int areaMask) const;
    // Nearest polygon to `point` whose box lies within `horizontal` / `vertical` metres, searching outwards;
    // 0 when there is none.
    dtPolyRef NearestPoly(const Vector3& point, const dtQueryFilter& filter, float horizontal, float vertical,
                          Vector3& nearest) const;
    // Whether `snapped` (the mesh point found for `wanted`) stands for it, or lies away from it.
    bool IsNear(const Vector3& wanted, const Vector3& snapped) const;
    // Polygons from `startRef` (at `start`) to `endRef` (at `endPos`, the mesh point of `target`). When the
    // end cannot be reached the path leads to the reachable point nearest to `target` instead. Returns the
    // polygon count (0: no path); `end` is where the path ends and `reached` whether it is `endRef`.
    int FindPolyPath(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef, const Vector3& endPos,
                     const Vector3& target, const dtQueryFilter& filter, std::vector<dtPolyRef>& polys,
                     Vector3& end, bool& reached) const;

    // The crowd (NavMeshCrowd.cpp).
    void ResetCrowd(int capacity);
    int FilterSlot(int areaMask);
    void RefreshFilters();
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent, bool halted);
    bool PlaceAgent(NavMeshAgent& agent, const Vector3& position, bool keepDestination);
    void RemoveAgent(NavMeshAgent& agent);
    int AddSlot(const float* position, const dtCrowdAgentParams& params);
    void AddObstacleSlots(NavObstacleRecord& record, int count);
    void RemoveObstacleSlots(NavObstacleRecord& record);
    void StepObstacles(float dt);
    void StepAgentsBefore(float dt);
    void StepAgentsAfter(float dt);
    void AimAtNearestReachable(NavMeshAgent& agent, const dtCrowdAgent& ag);
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
};

}  // namespace engine
