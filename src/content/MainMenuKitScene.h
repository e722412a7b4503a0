#pragma once
// "MainMenuKit" (build index 4): the gameplay kit's simple start menu (MainMenuCanvas) as a scene of its own:
// NEW GAME (which clears the stored progress of a playthrough), CONTINUE (while a saved location exists),
// SETTINGS, EXIT, and the loading panel whose percentage runs to 100 before START enters "RuzoGameplay".
// Reached with --scene MainMenuKit; operated with the mouse or the keyboard.

#include <string_view>

namespace engine {
class Scene;
}

namespace content {

class MainMenuKitScene {
public:
    static constexpr std::string_view kName = "MainMenuKit";
    static constexpr int kBuildIndex = 4;

    static void Build(engine::Scene& scene);
};

}  // namespace content
