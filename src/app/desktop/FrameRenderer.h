#pragma once
// One picture of the game: the 3D scene (SceneRenderer), then the UI (UiRenderer: canvases, the
// immediate-mode GUI commands, open drop-down lists) and the simulated ads on top (AdOverlay, optional).
// Shared by the window (`ruzo play`) and the off-screen renderer (screenshots, tests). Needs a current
// OpenGL 3.3 context from Init to destruction. Main thread only.

#include <string>

#include "app/desktop/SceneRenderer.h"
#include "app/desktop/UiRenderer.h"

namespace desktop {

class AdOverlay;

class FrameRenderer {
public:
    bool Init(std::string& error);
    // Draws into the bound frame buffer of `width` x `height` pixels.
    void Draw(int width, int height, float deltaSeconds);

    // Drawn above everything when set (not owned).
    void SetAdOverlay(AdOverlay* overlay) { ads_ = overlay; }
    AdOverlay* adOverlay() const { return ads_; }

    SceneRenderer& scene() { return scene_; }
    UiRenderer& ui() { return ui_; }

private:
    SceneRenderer scene_;
    UiRenderer ui_;
    AdOverlay* ads_ = nullptr;
};

}  // namespace desktop
