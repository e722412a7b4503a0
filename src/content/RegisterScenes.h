#pragma once
// Registers every scene of the game with the engine's SceneManager: "Splash" (0), "MainMenu" (1),
// "Playground" (3). Call once at start-up, before the first scene is loaded; calling again replaces the
// registrations.

namespace content {

void RegisterScenes();

}  // namespace content
