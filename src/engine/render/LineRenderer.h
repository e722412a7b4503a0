#pragma once
// Draws a polyline through a list of points as a ribbon facing the camera: width tapering from startWidth to
// endWidth (metres, times widthMultiplier) and colour blending from startColor to endColor along it.
// Points are world positions when useWorldSpace, else local to the object's transform. The ribbon faces the
// camera (LineAlignment::View) or lies across the transform's Z axis (TransformZ: a skid mark on the road
// from an object whose forward points up).
//
// Indices out of range are logged and ignored (SetPosition) or read as zero (GetPosition), so a stale index
// from game code never reaches past the list.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class LineAlignment { View, TransformZ };

class LineRenderer : public Renderer {
public:
    LineAlignment alignment = LineAlignment::View;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    int numCornerVertices = 0;
    int numCapVertices = 0;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of zero or shrinks from the end; negative counts as 0.
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Replaces all points (and the count).
    void SetPositions(std::vector<Vector3> positions);
    const std::vector<Vector3>& GetPositions() const { return positions_; }
    // The points in world space (through the transform unless useWorldSpace).
    std::vector<Vector3> WorldPositions() const;

    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
