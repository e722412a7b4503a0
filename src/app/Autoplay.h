#pragma once
// `ruzo autoplay`: the game headless on a virtual clock, as fast as the machine allows.

#include "app/AppOptions.h"
#include "app/Runtime.h"

namespace app {

// Runs until --seconds of virtual time have passed, --until-scene became active, or the game quit; prints the
// report (and writes it with --report). Returns the process exit status.
int RunAutoplay(const AppOptions& options, const RuntimePaths& paths);

}  // namespace app
