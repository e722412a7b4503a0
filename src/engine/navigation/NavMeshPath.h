#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshPathStatus.h"

namespace engine {

// A path over the walkable mesh as its corner points: the start, every turn, and the end (the requested end
// for a complete path, the reachable point nearest to it for a partial one). An invalid path has no corners.
// A plain value: NavMesh::CalculatePath and NavMeshAgent::CalculatePath fill it.
class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;

    // Empties the path (status invalid).
    void ClearCorners();
    // Copies up to results.size() corners into `results`; returns how many were copied.
    int GetCornersNonAlloc(std::vector<Vector3>& results) const;
    // Length of the polyline through the corners (metres); 0 for fewer than two corners.
    float Length() const;
};

}  // namespace engine
