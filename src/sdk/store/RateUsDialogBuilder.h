#pragma once
// RateUsDialogBuilder: builds the custom rating dialog from engine UI widgets, so that any front end that
// draws the engine's UI draws it and the pointer operates it.
//
//   RateUsDialog (inactive root: overlay Canvas on top of the game's UI, RateUsOrientationManager)
//     Backdrop                 dims the game and takes the pointer while the dialog is up
//     LandscapeDialogType1     RateUSManager: title, five EmptyStarModel buttons with their filled stars,
//     PortraitDialogType1        the lower button ("Not Now" / "Submit") and a close button
//     LandscapeDialogType2     RateUSManagerType2: title, request text, five stars, "Rate Now",
//     PortraitDialogType2        "Not Now" and a close button
//
// The event system that routes the pointer is an always-active sibling of the dialog ("SdkEventSystem"
// under the same parent), so that the dialog can be operated in any scene and a button that closes the
// dialog never switches off the event system that is delivering its click.

#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class RateUsDialogBuilder {
public:
    static constexpr std::string_view kRootName = "RateUsDialog";
    static constexpr int kSortingOrder = 500;

    // Builds the dialog under `parent` in `scene` and returns its root (inactive).
    static engine::GameObject* Build(engine::Scene& scene, engine::GameObject& parent);
};
