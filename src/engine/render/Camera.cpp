/*
 * Converts points between world, viewport and screen space, builds the matrices for that, and
 * keeps the list of enabled cameras behind main() and allCameras(). The projection and its inverse
 * read the lens settings through the Safe* getters, which replace non-finite values and clamp the
 * rest. Screen conversions are a viewport conversion combined with a pixelRect() mapping. Results
 * are computed afresh on each call, so a changed setting or a moved transform takes effect at
 * once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Forget(Camera* camera) {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
    // The list holds raw pointers, so a camera destroyed while still listed would leave main()
    // reading a dead object.
    Forget(this);
}

void Camera::OnEnable() {
    // Removing first keeps the list free of duplicates if this runs twice; the camera then moves
    // to the end of the order main() searches.
    Forget(this);
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

float Camera::SafeFov() const {
    // NaN would pass straight through std::clamp, hence the finite test before it.
    return std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 0.01f, 179.0f) : 60.0f;
}

float Camera::SafeNear() const {
    return std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 1e-4f) : 0.3f;
}

float Camera::SafeFar() const {
    // Measured against the clamped near plane, not the raw setting: near 5 with far 2 gives a far
    // plane of 5.001.
    const float n = SafeNear();
    return std::isfinite(farClipPlane) ? std::max(farClipPlane, n + 1e-3f) : std::max(1000.0f, n + 1e-3f);
}

float Camera::SafeOrthoSize() const {
    return std::isfinite(orthographicSize) ? std::max(orthographicSize, 1e-4f) : 5.0f;
}

Rect Camera::pixelRect() const {
    const bool toTexture = !targetTexture.empty();
    const float w = static_cast<float>(toTexture ? std::max(1, targetTextureWidth) : Screen::width());
    const float h = static_cast<float>(toTexture ? std::max(1, targetTextureHeight) : Screen::height());
    // Each edge is clamped separately, so a rect hanging over the border is cut, not shifted:
    // edges -0.5 and 0.5 become 0 and 0.5.
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f);
    const float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f);
    const float y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    // A rect clipped away entirely keeps one pixel so that conversions stay finite.
    return Rect(x0 * w, y0 * h, std::max((x1 - x0) * w, 1.0f), std::max((y1 - y0) * h, 1.0f));
}

int Camera::pixelWidth() const {
    return std::max(1, static_cast<int>(std::lround(pixelRect().width)));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(pixelRect().height)));
}

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const Rect r = pixelRect();
    return r.width / r.height;
}

void Camera::SetAspect(float value) {
    // Zero is the marker for "no override", so it cannot be stored as a ratio; a rejected value
    // leaves the previous setting in force.
    if (std::isfinite(value) && value > 0.0f) aspectOverride_ = value;
}

void Camera::ResetAspect() {
    aspectOverride_ = 0.0f;
}

Vector3 Camera::position() const {
    return transform().position();
}

Vector3 Camera::forward() const {
    return transform().rotation() * Vector3::forward();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::CameraView(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float s = SafeOrthoSize();
        const float a = aspect();
        return Matrix4x4::Ortho(-s * a, s * a, -s, s, SafeNear(), SafeFar());
    }
    return Matrix4x4::Perspective(SafeFov(), aspect(), SafeNear(), SafeFar());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    float w = orthographic ? 1.0f : clip.w;
    constexpr float kTiny = 1e-7f;
    // Keeps the sign of w, so a point just behind the camera plane still comes out mirrored while
    // the division stays finite.
    if (std::fabs(w) < kTiny) w = w < 0.0f ? -kTiny : kTiny;
    // Clip -1..1 becomes viewport 0..1, so clip.x / w = 0.5 gives 0.75. View space looks down -Z,
    // hence the negated depth.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float a = aspect();
    const float dist = viewport.z;
    float halfH;
    if (orthographic)
        halfH = SafeOrthoSize();
    else
        halfH = std::tan(SafeFov() * 0.5f * Mathf::Deg2Rad) * dist;
    // At 90 degrees and z = 10, halfH is 10, so viewport y = 1 lies 10 metres above the axis. A
    // negative z makes halfH negative too, which undoes the mirroring of WorldToViewportPoint.
    const Vector3 local((viewport.x * 2.0f - 1.0f) * halfH * a, (viewport.y * 2.0f - 1.0f) * halfH, dist);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, SafeNear()});
    if (orthographic) return Ray(origin, forward());
    // The direction runs from the eye to the near-plane point, which relies on SafeNear() keeping
    // that distance above zero.
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stability is what preserves enable order among cameras of equal depth.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::allCamerasCount() {
    return static_cast<int>(allCameras().size());
}

}  // namespace engine
