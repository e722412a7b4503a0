#pragma once
// An axis-aligned 2D rectangle: position (x, y) of its minimum corner and its size. Screen rectangles use
// pixels with y up from the bottom; UI and GUI code document their own y direction.
// Contains() includes the minimum edges and excludes the maximum ones, so tiled rectangles never both
// contain a point on their shared edge.

#include <iosfwd>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xIn, float yIn, float widthIn, float heightIn)
        : x(xIn), y(yIn), width(widthIn), height(heightIn) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // With a negative width or height, the min and max below swap accordingly.
    constexpr float xMin() const { return width < 0 ? x + width : x; }
    constexpr float xMax() const { return width < 0 ? x : x + width; }
    constexpr float yMin() const { return height < 0 ? y + height : y; }
    constexpr float yMax() const { return height < 0 ? y : y + height; }
    // Move one edge, keeping the opposite one in place.
    void SetXMin(float v);
    void SetXMax(float v);
    void SetYMin(float v);
    void SetYMax(float v);

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    void SetPosition(const Vector2& p) {
        x = p.x;
        y = p.y;
    }
    void SetSize(const Vector2& s) {
        width = s.x;
        height = s.y;
    }
    // Moves the rectangle so that its centre is c (the size is kept).
    void SetCenter(const Vector2& c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }
    void Set(float xIn, float yIn, float widthIn, float heightIn) {
        *this = Rect(xIn, yIn, widthIn, heightIn);
    }

    // min <= p < max on both axes (a negative size is handled as its flipped rectangle).
    bool Contains(const Vector2& p) const;
    bool Contains(const Vector3& p) const { return Contains(Vector2(p.x, p.y)); }
    // True when the interiors overlap (touching edges do not count). With allowInverse, rectangles with a
    // negative size are flipped first; without it they overlap nothing.
    bool Overlaps(const Rect& other, bool allowInverse = false) const;

    // Point for normalised coordinates (0,0 = min corner, 1,1 = max corner), and back (clamped to [0, 1]).
    static Vector2 NormalizedToPoint(const Rect& r, const Vector2& normalized);
    static Vector2 PointToNormalized(const Rect& r, const Vector2& point);

    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace engine
