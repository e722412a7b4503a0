#pragma once
// The splash scene ("Splash", build index 0): the first scene of the process. It holds the SDK's long-lived
// objects, which mark themselves to survive every later load: the SDK object (with the no-internet dialog,
// the app-open cover, the rating dialog and the analytics bridge objects as its children), the main-thread
// dispatcher, the format managers and the review manager; and a loading screen that goes away with the scene.
// The SDK object takes its build settings from the "YieldraSettings" resource.

#include <string_view>

namespace engine {
class Scene;
}

namespace content {

class SplashScene {
public:
    static constexpr std::string_view kName = "Splash";
    static constexpr int kBuildIndex = 0;

    static void Build(engine::Scene& scene);
};

}  // namespace content
