/*
 * Empties, copies out and measures the corner list of a path.
 */
#include "engine/navigation/NavMeshPath.h"

#include <algorithm>

namespace engine {

void NavMeshPath::ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
}

int NavMeshPath::GetCornersNonAlloc(std::vector<Vector3>& results) const {
    // The size of the caller's vector is the limit and stays unchanged: with 3 slots and 5
    // corners, the first 3 are copied.
    const std::size_t n = std::min(results.size(), corners.size());
    std::copy_n(corners.begin(), n, results.begin());
    return static_cast<int>(n);
}

float NavMeshPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace engine
