/*
 * Converts between screen points, world points and points local to a rectangle. A screen point
 * becomes a ray, the ray is cut with the rectangle's plane, and the hit is taken into local space,
 * where containment is tested, so a rotated rectangle needs no separate case. A null camera means
 * that world x and y already are screen pixels. When a conversion fails, its output point is zero.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, const Vector2& screenPoint) {
    if (cam) return cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    return Ray({screenPoint.x, screenPoint.y, -1.0f}, Vector3::forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint) {
    if (!cam) return {worldPoint.x, worldPoint.y};
    const Vector3 p = cam->WorldToScreenPoint(worldPoint);
    return {p.x, p.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint, const Camera* cam,
                                                              Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    rect.SyncWithParents();
    const Transform& t = rect.transform();
    const Vector3 normal = t.rotation() * Vector3::back();
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    const float facing = Vector3::Dot(ray.direction(), normal);
    // Close to 0 when the ray runs along the plane, which leaves no usable hit and would make the
    // division below blow up.
    if (std::fabs(facing) < 1e-6f) return false;
    // Without a camera the ray starts at z = -1, so an unrotated rectangle at z = 0 is met at
    // distance 1.
    const float distance = Vector3::Dot(t.position() - ray.origin(), normal) / facing;
    // An overlay's "ray" is a line through the screen plane: any distance will do. A camera looks forward
    // only.
    if (cam && distance < 0.0f) return false;
    if (!std::isfinite(distance)) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint, const Camera* cam,
                                                              Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    const Vector3 local = rect.transform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* cam) {
    const auto corners = rect.GetWorldCorners();
    const Vector3 area = Vector3::Cross(corners[1] - corners[0], corners[3] - corners[0]);
    // The cross product of two edges vanishes for a rectangle without area, whether from its size
    // or a zero scale; it is rejected before the scale would have to be inverted.
    if (area.sqrMagnitude() < 1e-12f) return false;
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    return rect.rect().Contains(local);
}

}  // namespace engine
