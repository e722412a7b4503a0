#include "app/desktop/FrameRenderer.h"

#include "app/desktop/AdOverlay.h"

namespace desktop {

bool FrameRenderer::Init(std::string& error) {
    return scene_.Init(error) && ui_.Init(error);
}

void FrameRenderer::Draw(int width, int height, float deltaSeconds) {
    if (width <= 0 || height <= 0) return;
    scene_.Render(width, height);
    ui_.Begin(width, height, deltaSeconds);
    ui_.DrawCanvases();
    ui_.DrawGuiCommands();
    ui_.DrawDropdownLists();
    if (ads_ != nullptr) ads_->Draw(ui_);
    ui_.End();
}

}  // namespace desktop
