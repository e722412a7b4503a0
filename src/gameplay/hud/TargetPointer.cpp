/*
 * Draws an icon at a world target, or at the edge of the view when the target is out of sight. In
 * the repaint pass OnGUI takes the camera from the map manager, and Place turns the target into a
 * rectangle, a pivot and an angle without drawing anything. OnGUI then rotates the GUI, draws and
 * rotates back.
 */
#include "gameplay/hud/TargetPointer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Event.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"
#include "gameplay/hud/MapAndRadarManager.h"

namespace MetroSandbox {

engine::Ref<TargetPointer> TargetPointer::Instance;

namespace {
bool Finite(float a, float b) {
    return std::isfinite(a) && std::isfinite(b);
}
}  // namespace

void TargetPointer::Awake() {
    Instance = this;
}

void TargetPointer::OnDestroy() {
    // The comparison keeps a pointer that is destroyed late from clearing an Instance that another
    // one has since taken over.
    if (Instance.get() == this) Instance = nullptr;
}

// The larger offset from the centre picks the edge, and the other coordinate is scaled along the
// same line. In an 800 x 600 view with halfSize 15, the point (1000, 400) has offsets 600 and 100,
// so px is 785 and py is 100 * 385 / 600 + 300, about 364.
engine::Vector2 TargetPointer::EdgeProjection(float x, float y, int width, int height, float halfSize) {
    const float w = static_cast<float>(width / 2);
    const float h = static_cast<float>(height / 2);
    const float dx = x - w;
    const float dy = y - h;
    float px = w;
    float py = h;
    if (std::fabs(dx) > std::fabs(dy)) {
        px = dx > 0.0f ? static_cast<float>(width) - halfSize : halfSize;
        py = dy * ((w - halfSize) / std::fabs(dx)) + h;
    } else if (dy != 0.0f) {
        py = dy > 0.0f ? static_cast<float>(height) - halfSize : halfSize;
        px = dx * ((h - halfSize) / std::fabs(dy)) + w;
    }
    // Both zero: the point is the centre itself, which has no edge; callers do not draw it.
    const float maxX = std::max(halfSize, static_cast<float>(width) - halfSize);
    // std::clamp needs an upper bound no lower than the lower one. In a view 20 pixels high with
    // halfSize 15 the plain difference would be 5, so the bound is raised to 15.
    const float maxY = std::max(halfSize, static_cast<float>(height) - halfSize);
    return {std::clamp(px, halfSize, maxX), std::clamp(py, halfSize, maxY)};
}

TargetPointer::Placement TargetPointer::Place(const engine::Camera& camera,
                                              const engine::Vector3& target) const {
    Placement out;
    const float halfSize = size * 0.5f;
    // At a hoverAngle of 270 theta is 90 degrees, so a is about 0 and b is 1: the spot moves along
    // the camera's up axis only.
    const float theta = (hoverAngle - 180.0f) * engine::Mathf::Deg2Rad;
    const float a = std::cos(theta);
    const float b = std::sin(theta);
    const engine::Transform& view = camera.transform();
    const engine::Vector3 spot = target + (view.right() * a + view.up() * b) * distanceAbove;

    engine::Vector3 v = camera.WorldToViewportPoint(spot);
    if (!std::isfinite(v.z) || v.z == 0.0f || !Finite(v.x, v.y)) return out;
    const bool behind = v.z < 0.0f;
    if (behind) {
        v.x = -v.x;
        v.y = -v.y;
    }
    const int pw = camera.pixelWidth();
    const int ph = camera.pixelHeight();
    if (pw <= 0 || ph <= 0) return out;
    const float x = v.x * static_cast<float>(pw);
    // Viewport y grows upwards and GUI y downwards: 0.25 in a view 600 high becomes 450.
    const float y = static_cast<float>(ph) - v.y * static_cast<float>(ph);
    if (!Finite(x, y)) return out;
    out.point = {x, y};

    // A spot behind the camera counts as off screen even if its coordinates fall inside the view.
    const bool offScreen =
        behind || x < 0.0f || y < 0.0f || x > static_cast<float>(pw) || y > static_cast<float>(ph);
    if (offScreen) {
        const float dx = x - static_cast<float>(pw / 2);
        const float dy = y - static_cast<float>(ph / 2);
        if (dx == 0.0f && dy == 0.0f) return out;  // no direction to point in
        // With y pointing down, a spot straight below the centre gives 90 degrees, which turns the
        // +x arrow downwards.
        out.angle = std::atan2(dy, dx) * engine::Mathf::Rad2Deg;
        out.pivot = EdgeProjection(x, y, pw, ph, halfSize);
        float left = std::max(0.0f, out.pivot.x - halfSize);
        const float screenWidth = static_cast<float>(engine::Screen::width());
        if (left > screenWidth) left = screenWidth - size;
        out.rect = engine::Rect(left, out.pivot.y - halfSize, size, size);
        out.drawn = true;
        return out;
    }
    if (!hoverOnScreen) return out;
    out.onScreen = true;
    // The pivot is the middle of the icon's left edge here, not its centre. At 270 degrees and
    // size 30 it lies 30 pixels above the spot and the angle is 90, so the icon hangs from the
    // pivot down to the spot.
    out.pivot = {x + a * size, y - b * size};
    out.angle = 180.0f - (hoverAngle - 180.0f);
    out.rect = engine::Rect(out.pivot.x, out.pivot.y - halfSize, size, size);
    out.drawn = true;
    return out;
}

void TargetPointer::OnGUI() {
    if (engine::Event::current().type != engine::EventType::Repaint) return;
    MapAndRadarManager* map = MapAndRadarManager::Instance.get();
    engine::GameObject* target = PointedTarget.get();
    if (!map || !map->ActorCamera || !target || map->mapShown()) return;
    const engine::Camera* cam = map->ActorCamera->gameObject().GetComponent<engine::Camera>();
    if (!cam) return;
    const Placement p = Place(*cam, target->transform().position());
    if (!p.drawn) return;
    engine::GUIUtility::RotateAroundPivot(p.angle, p.pivot);
    engine::GUI::DrawTexture(p.rect, p.onScreen ? onscreen : offscreen, tint);
    // The opposite turn about the same pivot undoes the first, so GUI drawn afterwards is not left
    // rotated.
    engine::GUIUtility::RotateAroundPivot(-p.angle, p.pivot);
}

}  // namespace MetroSandbox
