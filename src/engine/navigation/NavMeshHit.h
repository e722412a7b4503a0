#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// The answer of a point query on the walkable mesh (NavMesh::SamplePosition, Raycast, FindClosestEdge).
// `position` is on the mesh, `distance` is from the query point (metres), `mask` is the area bit of the
// polygon found (1 << area), `normal` is the surface normal (SamplePosition) or the edge's outward normal
// (Raycast, FindClosestEdge). `hit` tells whether anything was found at all.
struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0.0f;
    int mask = 0;
    bool hit = false;
};

}  // namespace engine
