#pragma once
// A camera: how the world is projected onto (a part of) the screen. A model only: the desktop front end draws
// what each enabled camera sees, in order of depth; game code projects points and casts rays with it.
//
// Spaces and units:
// - World: metres, left-handed, Y up; the camera looks along its transform's forward (+Z), up is its +Y.
//   Scale on the camera's transform is ignored.
// - Viewport: x and y 0..1 across the camera's rect (0,0 bottom-left), z = distance in metres in front of
//   the camera along its forward axis (negative behind it).
// - Screen: pixels with the origin at the bottom-left of the screen (Screen::width() x Screen::height(), or
//   the target texture's size for a camera that draws into one), z as for the viewport.
// Projection follows the OpenGL clip convention of Matrix4x4::Perspective / Ortho applied to
// Matrix4x4::CameraView: WorldToViewportPoint is the perspective divide of projectionMatrix() *
// worldToCameraMatrix(). A point behind a perspective camera comes out mirrored through the centre (as the
// divide by a negative w gives); a point exactly in the camera's plane (z = 0) gives very large but finite
// x and y, so callers test z.
//
// Settings are plain members; out-of-range values are clamped where they are used (field of view 0.01..179
// degrees, near plane at least 0.0001, far plane beyond the near plane, orthographic size at least 0.0001,
// rect clipped to the screen).
//
// Camera::main() is the first enabled camera, in the order cameras were enabled, whose object is active and
// tagged "MainCamera"; nullptr when there is none. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;      // half the view's height in metres
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport on the screen
    float depth = 0.0f;                 // drawing order: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;  // layers drawn (bit i = layer i)
    // Where the camera draws: the screen (empty), or the render texture of this name, of
    // targetTextureWidth x targetTextureHeight pixels, which UI images show by their sprite (the front end
    // draws "camera/<name>" as the picture, "camera-round/<name>" as the circle inside it). For such a camera
    // `rect`, the pixel rect and the aspect are parts of the texture, not of the screen.
    std::string targetTexture;
    int targetTextureWidth = 256;
    int targetTextureHeight = 256;

    Camera();
    ~Camera() override;

    // The rect in pixels on the current screen.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width / height of the view: the pixel rect's, unless set explicitly.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Vector3 position() const;
    Vector3 forward() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // `viewport.z` / `screen.z` is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // A ray from the near plane through the point (z ignored): for a perspective camera away from the
    // camera's position, for an orthographic one along its forward.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    static Camera* main();
    // Enabled cameras on active objects, by depth (then enable order).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    void OnEnable() override;
    void OnDisable() override;

private:
    float SafeFov() const;
    float SafeNear() const;
    float SafeFar() const;
    float SafeOrthoSize() const;

    float aspectOverride_ = 0.0f;  // 0 = from the pixel rect
};

}  // namespace engine
