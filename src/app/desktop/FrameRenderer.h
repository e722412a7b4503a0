#pragma once
// One picture of the game: the 3D scene (SceneRenderer), then the UI (UiRenderer: canvases, the
// immediate-mode GUI commands, open drop-down lists) and the simulated ads on top (AdOverlay, optional).
// Shared by the window (`ruzo play`) and the off-screen renderer (screenshots, tests). Needs a current
// OpenGL 3.3 context from Init to destruction. Main thread only.
//
// Resolution scale: the game draws at the engine Screen's size. When that is smaller than the surface (the
// adaptive quality halving the resolution on a full-screen surface, or a picture of fixed size), the scene
// is drawn into a frame buffer of the Screen's size and stretched over the surface, and the UI is laid out
// at the Screen's size and drawn scaled up, so everything stays in place at fewer pixels drawn.

#include <string>

#include "app/desktop/SceneRenderer.h"
#include "app/desktop/UiRenderer.h"

namespace desktop {

class AdOverlay;
class InspectorOverlay;

class FrameRenderer {
public:
    FrameRenderer() = default;
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    bool Init(std::string& error);
    // Draws into the bound frame buffer of `width` x `height` pixels.
    void Draw(int width, int height, float deltaSeconds);

    // Drawn above everything when set (not owned).
    void SetAdOverlay(AdOverlay* overlay) { ads_ = overlay; }
    AdOverlay* adOverlay() const { return ads_; }
    // The SDK inspector, drawn above the ads when set and visible (not owned).
    void SetInspector(InspectorOverlay* inspector) { inspector_ = inspector; }

    SceneRenderer& scene() { return scene_; }
    UiRenderer& ui() { return ui_; }
    // The size the scene was drawn at last time (the Screen's, within the surface).
    int sceneWidth() const { return sceneWidth_; }
    int sceneHeight() const { return sceneHeight_; }

private:
    bool EnsureTarget(int width, int height);
    void ReleaseTarget();

    SceneRenderer scene_;
    UiRenderer ui_;
    AdOverlay* ads_ = nullptr;
    InspectorOverlay* inspector_ = nullptr;
    unsigned fbo_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
};

}  // namespace desktop
