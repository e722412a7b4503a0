// ruzo: the game's executable. `ruzo --help` lists the subcommands and options.

#include <iostream>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/Runtime.h"
#include "bench/Runner.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto status = app::ParseCommandLine(argc, argv, options)) return *status;

    if (options.command == app::Command::Bench) return bench::RunSuite(options.benchName, options.benchJson);

    app::RuntimePaths paths;
    if (!app::StartRuntime(options, paths)) return 1;

    int status = 0;
    switch (options.command) {
        case app::Command::Play:
            std::cerr << "ruzo play: the desktop window is not built yet; running `ruzo autoplay` instead is "
                         "what `make run` does\n";
            status = 3;
            break;
        case app::Command::Autoplay:
            status = app::RunAutoplay(options, paths);
            break;
        default:
            status = 2;
            break;
    }
    app::StopRuntime();
    return status;
}
