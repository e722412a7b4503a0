#pragma once
// MenuCanvasFit: keeps the whole reference layout of a screen-space canvas on any screen. Each frame it has
// the canvas scale follow the screen's width when the screen is narrower than the reference's proportions
// and its height otherwise, so the reference rectangle always fits and fills one direction (a 4:3 screen
// shows the menu's 16:9 layout whole, with room above and below). Put it beside the Canvas (scaled with the
// screen size). Main thread only.

#include "engine/core/Component.h"

class MenuCanvasFit : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    void Fit();
};
