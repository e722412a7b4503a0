// ruzo: the game's executable. `ruzo --help` lists the subcommands and options.

#include <iostream>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/Runtime.h"
#ifdef RUZO_HAVE_DESKTOP
#include "app/desktop/DesktopApp.h"
#endif
#include "bench/Runner.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto status = app::ParseCommandLine(argc, argv, options)) return *status;

    // Runs before StartRuntime, so this path can return without StopRuntime.
    if (options.command == app::Command::Bench) return bench::RunSuite(options.benchName, options.benchJson);

    app::RuntimePaths paths;
    if (!app::StartRuntime(options, paths)) return 1;

    int status = 0;
    switch (options.command) {
        case app::Command::Play:
#ifdef RUZO_HAVE_DESKTOP
            status = desktop::RunPlay(options, paths);
#else
            std::cerr << "ruzo play: this build has no desktop front end (SDL2, libepoxy and ImGui were not "
                         "found); `make run` runs `ruzo autoplay` instead\n";
            status = 3;
#endif
            break;
        case app::Command::Autoplay:
            status = app::RunAutoplay(options, paths);
            break;
        default:
            status = 2;
            break;
    }
    // The cases set status and break instead of returning, so that a started runtime is stopped
    // whichever command ran. The exit code is 2 for a command the switch does not handle and 3 for
    // play without the desktop front end; 1 above means the start failed.
    app::StopRuntime();
    return status;
}
