/*
 * Edits and queries rectangles stored as a corner plus a size that may be negative. The queries
 * read edges through xMin() to yMax(), which put the smaller coordinate first whatever the sign of
 * the size.
 */
#include "engine/math/Rect.h"

#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

void Rect::SetXMin(float v) {
    // The far edge is derived from x and width, so it must be read before x changes. With x 0 and
    // width 10, SetXMin(3) leaves width 7.
    const float oldMax = xMax();
    x = v;
    width = oldMax - v;
}

void Rect::SetXMax(float v) {
    width = v - x;
}

void Rect::SetYMin(float v) {
    const float oldMax = yMax();
    y = v;
    height = oldMax - v;
}

void Rect::SetYMax(float v) {
    height = v - y;
}

bool Rect::Contains(const Vector2& p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

namespace {

// Rebuilds the same area with a non-negative size: (10, 0, -4, 2) becomes (6, 0, 4, 2).
Rect Flipped(const Rect& r) {
    return Rect::MinMaxRect(r.xMin(), r.yMin(), r.xMax(), r.yMax());
}

}  // namespace

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    Rect a = *this;
    Rect b = other;
    if (allowInverse) {
        a = Flipped(a);
        b = Flipped(b);
    } else if (a.width < 0 || a.height < 0 || b.width < 0 || b.height < 0) {
        return false;
    }
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

Vector2 Rect::NormalizedToPoint(const Rect& r, const Vector2& normalized) {
    return {Mathf::Lerp(r.x, r.x + r.width, normalized.x), Mathf::Lerp(r.y, r.y + r.height, normalized.y)};
}

Vector2 Rect::PointToNormalized(const Rect& r, const Vector2& point) {
    return {Mathf::InverseLerp(r.x, r.x + r.width, point.x),
            Mathf::InverseLerp(r.y, r.y + r.height, point.y)};
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
}

}  // namespace engine
