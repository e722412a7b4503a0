#pragma once
// "MainMenu" (build index 1) until the real main menu exists: a canvas with a line saying so and a "Play"
// button (or the Enter key) that loads the gameplay city. The SDK's start-up loads it with activation
// held and lets it activate when the ad start-up is over. On its start it opens the SDK facade
// (Yieldra::initYieldra(3, 2, false)) as the main menu does, or shows the menu banner when the facade is
// already open.

#include <string_view>

namespace engine {
class Scene;
}

namespace content {

class MainMenuPlaceholder {
public:
    static constexpr std::string_view kName = "MainMenu";
    static constexpr int kBuildIndex = 1;
    static constexpr std::string_view kText = "Main menu: not built yet. The SDK start-up is complete.";
    static constexpr std::string_view kPlayScene = "RuzoGameplay";

    static void Build(engine::Scene& scene);
};

}  // namespace content
