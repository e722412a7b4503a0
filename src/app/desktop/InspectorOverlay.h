#pragma once
// InspectorOverlay: draws the SDK inspector (SdkInspector) over the game: a translucent panel with the
// back ends' state and one row per format and placement, each gate green when it lets requests through and
// red when it holds them back, with the load state per network, the last event and the revenue so far.
// F1 shows or hides it in `ruzo play`; `ruzo autoplay --inspector` draws it on every screenshot.
//
// Drawn on the UI's overlay list (between UiRenderer::Begin and End), above the ads. Main thread only.

namespace desktop {

class UiRenderer;

class InspectorOverlay {
public:
    bool visible = false;

    void Toggle() { visible = !visible; }
    void Draw(UiRenderer& ui) const;
};

}  // namespace desktop
