#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAreas.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

// The walkable mesh of the active scene, as queries. The mesh itself is built per scene by NavMeshBuilder
// and lives in the scene's NavMeshWorld; these functions ask the active scene's one. Without a mesh (none
// built, or an empty scene) every query answers "nothing": no path, no sample, no hit.
//
// Points that are not finite (NaN, infinite) are refused with a warning and answered the same way.
// Area masks select polygons by area bit (NavMeshAreas); AllAreas (-1) takes every area.
// Main thread only.
class NavMesh {
public:
    static constexpr int AllAreas = NavMeshAreas::AllAreas;

    // A path from `sourcePosition` to `targetPosition` over the areas of `areaMask`. Both ends are first
    // moved to the nearest point of the mesh (the target from any distance, so a target off the mesh gives
    // the path to the reachable point nearest to it). `path` gets the corners and a status: complete, partial
    // (the target cannot be reached: the path ends at the reachable point nearest to it) or invalid (no mesh
    // near the source). Returns true for a complete or partial path.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    // The point of the mesh nearest to `sourcePosition` within `maxDistance` (metres, in every direction).
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    // Walks a straight line on the mesh surface from `sourcePosition` towards `targetPosition`. Returns true
    // when an edge of the mesh stops it before the target; `hit` is where it stopped (the target when it got
    // there), with the edge normal.
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                        int areaMask);
    // The boundary edge of the mesh nearest to `sourcePosition` (which is first moved onto the mesh).
    static bool FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask);

    // The mesh as triangles (for drawing and tests): world vertices, three indices per triangle and the area
    // of each triangle.
    struct Triangulation {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        std::vector<int> areas;
    };
    static Triangulation CalculateTriangulation();

    // Traversal cost factor of an area (1 by default; values below 1 are raised to 1). Process-wide; reset by
    // engine::ResetHooks.
    static void SetAreaCost(int areaIndex, float cost);
    static float GetAreaCost(int areaIndex);
    // Area index of a name ("Walkable", "Not Walkable", "Jump" and names given with SetAreaName), or -1.
    static int GetAreaFromName(std::string_view areaName);
    static void SetAreaName(int areaIndex, std::string areaName);

    // Back to the start-up costs and names.
    static void ResetSettings();
};

}  // namespace engine
