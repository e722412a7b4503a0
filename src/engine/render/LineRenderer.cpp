/*
 * Stores the points of a polyline and derives their world positions and bounding box on demand.
 * Nothing derived is kept, so edits to the points or the transform show in the next call.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // The clamp has to come before the cast: -1 as a size_t would request an enormous list.
    positions_.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of bounds (" +
                        std::to_string(positionCount()) + " positions); ignored");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.GetPosition: index " + std::to_string(index) + " is out of bounds (" +
                        std::to_string(positionCount()) + " positions)");
        return Vector3::zero();
    }
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
    positions_ = std::move(positions);
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const auto& p : positions_) out.push_back(transform().TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    const auto points = WorldPositions();
    // front() needs at least one point, so an empty line reports a zero-size box at the object's
    // position.
    if (points.empty()) return Bounds(transform().position(), Vector3::zero());
    Bounds b(points.front(), Vector3::zero());
    for (const auto& p : points) b.Encapsulate(p);
    // The wider end counts for the whole line: widths 1 and 3 with multiplier 2 give halfWidth 3.
    const float halfWidth = 0.5f * std::max(startWidth, endWidth) * widthMultiplier;
    b.Expand(2.0f * std::max(0.0f, halfWidth));
    return b;
}

}  // namespace engine
