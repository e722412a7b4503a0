/*
 * Draws one frame into the frame buffer that is bound on entry. The scene goes either straight
 * there or, when the engine's Screen is smaller, through an intermediate target that is stretched
 * over it. The UI and the overlays then follow at full surface resolution, using the scene's size
 * as their layout size. The intermediate target is kept between frames and rebuilt when its size
 * changes.
 */
#include "app/desktop/FrameRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "app/desktop/AdOverlay.h"
#include "app/desktop/InspectorOverlay.h"
#include "engine/render/Screen.h"

namespace desktop {

FrameRenderer::~FrameRenderer() {
    ReleaseTarget();
}

bool FrameRenderer::Init(std::string& error) {
    if (!scene_.Init(error) || !ui_.Init(error)) return false;
    // Lets UI images show textures the scene renders, looked up by name. The callback holds this
    // object's address, so the object must stay where it is.
    ui_.SetTextureSource([this](const std::string& name) { return scene_.TargetTexture(name); });
    return true;
}

// Zeroes the names after deleting, so a repeated call deletes nothing twice.
void FrameRenderer::ReleaseTarget() {
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (color_ != 0) glDeleteRenderbuffers(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

bool FrameRenderer::EnsureTarget(int width, int height) {
    // Same size as last time: the existing target is reused without any GL calls.
    if (fbo_ != 0 && width == targetWidth_ && height == targetHeight_) return true;
    ReleaseTarget();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) ReleaseTarget();
    targetWidth_ = complete ? width : 0;
    targetHeight_ = complete ? height : 0;
    return complete;
}

void FrameRenderer::Draw(int width, int height, float deltaSeconds) {
    if (width <= 0 || height <= 0) return;
    GLint surface = 0;
    // Remembered because preparing the smaller target changes the binding.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &surface);
    // A Screen larger than the surface is cut to it, and a size of 0 becomes 1, which also keeps
    // the divisions below from dividing by zero.
    const int sw = std::clamp(engine::Screen::width(), 1, width);
    const int sh = std::clamp(engine::Screen::height(), 1, height);
    if ((sw < width || sh < height) && EnsureTarget(sw, sh)) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        scene_.Render(sw, sh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(surface));
        // Copies colour only; linear filtering is not allowed for depth or stencil.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(surface));
        sceneWidth_ = sw;
        sceneHeight_ = sh;
    } else {
        scene_.Render(width, height);
        sceneWidth_ = width;
        sceneHeight_ = height;
    }
    // The last two values are the stretch factors: a 960 x 540 scene on a 1920 x 1080 surface
    // gives 2 and 2, and 1 and 1 when no scaling is needed.
    ui_.Begin(sceneWidth_, sceneHeight_, deltaSeconds,
              static_cast<float>(width) / static_cast<float>(sceneWidth_),
              static_cast<float>(height) / static_cast<float>(sceneHeight_));
    // Later calls cover earlier ones, so this order decides what lies on top.
    ui_.DrawCanvases();
    ui_.DrawGuiCommands();
    ui_.DrawDropdownLists();
    if (ads_ != nullptr) ads_->Draw(ui_);
    if (inspector_ != nullptr) inspector_->Draw(ui_);
    ui_.End();
}

}  // namespace desktop
