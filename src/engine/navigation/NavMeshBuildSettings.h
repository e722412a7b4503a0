#pragma once

#include <string>
#include <vector>

#include "engine/math/Bounds.h"

namespace engine {

// Which scene geometry a walkable mesh is built from.
enum class NavMeshCollectGeometry {
    // Every enabled, solid (not trigger) collider without a Rigidbody above it, on an active object of the
    // layers in `layerMask`, except objects carrying a NavMeshAgent or a NavMeshObstacle and those a
    // NavMeshModifier excludes.
    StaticColliders,
    // Only colliders that an enabled NavMeshModifier (not ignoreFromBuild) marks, on its object or below it.
    MarkedSurfaces,
};

// How a scene's walkable mesh is built (NavMeshBuilder::Build). Lengths in metres, angles in degrees.
//
// The agent values shape the mesh: it keeps `agentRadius` away from walls and ledges, needs `agentHeight`
// of free space above it, steps up and down by at most `agentClimb`, and walks on slopes up to
// `agentSlope`. `voxelSize` is the horizontal resolution of the build (0: agentRadius / 2) and `voxelHeight`
// the vertical one (0: voxelSize / 2); `tileSize` is the side of one tile in voxels (tiles are built, and can
// be rebuilt, independently). Walkable islands smaller than `minRegionArea` square metres are dropped.
// `buildBounds`, when it has a size, limits the build to that box. `buildThreads` tiles are built at once
// (0: up to four, as the machine has cores); the result does not depend on it.
//
// Values out of range (not finite, or not positive where a size is needed) are replaced by the defaults
// with a warning naming the setting; see Sanitized().
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float voxelSize = 0.0f;
    float voxelHeight = 0.0f;
    int tileSize = 64;
    float minRegionArea = 2.0f;
    NavMeshCollectGeometry collectGeometry = NavMeshCollectGeometry::StaticColliders;
    int layerMask = -1;
    int defaultArea = 0;  // area of collected geometry a modifier does not override
    Bounds buildBounds;   // zero size: everything
    int buildThreads = 0;

    // A copy with every bad value replaced by its default (and resolved voxel sizes); one warning line per
    // replaced value is appended to `warnings` when given.
    NavMeshBuildSettings Sanitized(std::vector<std::string>* warnings = nullptr) const;
};

}  // namespace engine
