#pragma once
// A small two-scene demo that exercises the engine the way the game does (routines, a held asynchronous
// load, a cross-scene manager, deferred destruction). `ruzo autoplay` runs it when no game scenes are built.

namespace app {

// Registers "DemoSplash" (build index 0) and "DemoMenu" (build index 1).
void RegisterDemoScenes();

}  // namespace app
