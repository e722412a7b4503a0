#pragma once
// Registers the scenes of the start-up with the engine's SceneManager: "Splash" (0), which holds the SDK's
// long-lived objects, and "MainMenu" (1). RegisterScenes registers these and the gameplay scenes; the SDK's
// tests register only these, so that they run the start-up without the game (library content_startup).

namespace content {

void RegisterStartupScenes();

}  // namespace content
