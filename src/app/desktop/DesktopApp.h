#pragma once
// `ruzo play`: the game in a desktop window. The simulated outside world from the scenario (with ads drawn
// on screen and closed by the player), the SDK start-up from the splash scene, then the main menu and, from
// it (or at once with --scene / --skip-sdk), the gameplay scenes; keyboard, mouse, touch and gamepad feed the
// engine's devices; sound plays through the audio device.
//
// Keys of the front end itself: F3 shows the physics outlines, F10 saves a screenshot to
// <data dir>/screenshots/, F11 switches full screen, Escape closes a full-screen ad. The window's close
// button (or Application::Quit) ends the run.

#include "app/AppOptions.h"
#include "app/Runtime.h"

namespace desktop {

// Runs until quit. Returns the exit status: 0 after a normal quit, 2 when the scenario or settings are bad,
// 3 when no window can be opened (no display: `make run` then runs autoplay instead).
// Built into the `ruzo` executable (it runs the executable's GameSession), not into the front end's library.
int RunPlay(const app::AppOptions& options, const app::RuntimePaths& paths);

}  // namespace desktop
