#pragma once
// Canvas: the root of a UI: every object with a RectTransform below it is part of the canvas and drawn in
// hierarchy order (a parent before its children, siblings in order, so later siblings are on top).
//
// Render modes:
// - ScreenSpaceOverlay (default): drawn over everything; world space is screen pixels (origin bottom-left).
//   The canvas's rectangle covers the screen: its size is the screen size divided by scaleFactor().
// - ScreenSpaceCamera: like the overlay but placed `planeDistance` metres in front of `worldCamera` and sized
//   to fill its view; pointer events use that camera. Without a camera it behaves as an overlay.
// - WorldSpace: a rectangle in the world, posed by its Transform; pointer events use `worldCamera` or the
//   main camera.
//
// Scaling of the screen-space modes (scaleMode): ConstantPixelSize uses `scaleFactor` as set (1 by default);
// ScaleWithScreenSize scales the `referenceResolution` layout to the screen, blending the width and height
// ratios by `matchWidthOrHeight` (0 = follow the width, 1 = follow the height) in logarithmic space, so a
// 1600 x 900 screen with a 800 x 600 reference and match 0.5 gets scale sqrt(2 * 1.5).
//
// Order between canvases: camera and world canvases first, overlays on top; within each group by
// sortingOrder, then by the order the canvases were enabled. A Canvas below another canvas is part of that
// canvas (no own sorting).
//
// The UI system lays out every canvas before Update and before OnGUI; ForceUpdateCanvases does it now.
// Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;

    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
    // Used as set under ConstantPixelSize; computed under ScaleWithScreenSize.
    float scaleFactor = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& rectTransform() const;
    // True when no ancestor has a Canvas.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The scale in use this frame (scaleFactor, or the computed one).
    float EffectiveScaleFactor() const;
    // The camera pointer events and rectangle conversions use: null for an overlay (and a camera canvas
    // without a live camera), the world camera or the main camera for a world canvas.
    Camera* eventCamera() const;

    // Lays out this canvas: poses and sizes a screen-space root, then brings every rectangle below it up to
    // date.
    void Layout();
    // Only the pose and size of a screen-space root (what reading a rectangle's world corners needs).
    void UpdateRootPose();

    // Graphics below this canvas that are drawn (active and enabled), in drawing order.
    std::vector<Graphic*> GraphicsInDrawingOrder() const;

    // Root canvases that are active and enabled, bottom first.
    static std::vector<Canvas*> RootCanvasesInDrawingOrder();
    static void ForceUpdateCanvases();

private:
    long enableOrder_ = 0;
};

}  // namespace engine
