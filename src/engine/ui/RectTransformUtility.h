#pragma once
// Conversions between screen points and UI rectangles.
//
// Screen points are pixels, origin bottom-left. `cam` is the camera the rectangle's canvas is seen through
// (Canvas::eventCamera(), the press camera of a pointer event): null for a screen-space overlay canvas, whose
// world space is the screen itself. The screen point is cast into the rectangle's plane (along the view
// direction for a null camera, along the camera's ray otherwise); the functions return false when that plane
// is not met: edge-on to the view, or behind the camera.

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The world point in the rectangle's plane under the screen point.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    // The same point in the rectangle's local space (relative to its pivot, as rect()).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    // The screen point falls inside the rectangle (a rectangle squashed to no area contains nothing).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const Camera* cam = nullptr);
    // Where a world point appears on the screen (a null camera: its x and y).
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);
    // The ray under a screen point (a null camera: from z = -1 along +z through the screen plane).
    static Ray ScreenPointToRay(const Camera* cam, const Vector2& screenPoint);
};

}  // namespace engine
