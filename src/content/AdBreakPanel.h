#pragma once
// The ad-break panel of a gameplay scene: a canvas over the HUD with the countdown display (a round badge
// with the seconds left) and the ad-break panel ("Ad Break" with its "Continue" control, which asks for the
// interstitial), driven by an AdBreakHandler on the canvas object. Both start hidden. The scene's own event
// system routes the control's clicks.

namespace engine {
class Scene;
}

class AdBreakHandler;

namespace content {

class AdBreakPanel {
public:
    static constexpr int kSortingOrder = 500;  // over the HUD, under the SDK's own dialogs

    static AdBreakHandler* Build(engine::Scene& scene);
};

}  // namespace content
