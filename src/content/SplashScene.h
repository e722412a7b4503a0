#pragma once
// The splash scene ("Splash", build index 0): the first scene of the process. It holds the SDK's long-lived
// objects, which mark themselves to survive every later load: the SDK object (with the no-internet dialog,
// the app-open cover, the rating dialog and the analytics bridge objects as its children), the main-thread
// dispatcher, the format managers and the review manager; and a loading screen that goes away with the scene.
// The SDK object takes its build settings from the "YieldraSettings" resource.
//
// The no-internet dialog is a canvas over everything else (kNoInternetSortingOrder) with its own event
// system and a backdrop that takes every click; each orientation's panel ("Landscape", "Portrait") carries
// the message and the "RetryButton" and "QuitButton" controls, wired to NoInternetDialog::retry and quite.

#include <string_view>

namespace engine {
class Scene;
}

namespace content {

class SplashScene {
public:
    static constexpr std::string_view kName = "Splash";
    static constexpr int kBuildIndex = 0;
    static constexpr std::string_view kNoInternetText = "No Internet Connection. Connect and press Retry.";
    static constexpr int kNoInternetSortingOrder = 1000;

    static void Build(engine::Scene& scene);
};

}  // namespace content
