#pragma once
// Process set-up shared by the subcommands that run the game: the data directory, the engine log sinks, the
// preference store, the asset folder and the random seed; and the matching tear-down.

#include <filesystem>
#include <string>

#include "app/AppOptions.h"

namespace app {

struct RuntimePaths {
    std::filesystem::path dataDir;
    std::filesystem::path logFile;
    std::filesystem::path serviceLogFile;
    std::filesystem::path assetsDir;
    std::filesystem::path scenarioFile;
};

// The assets folder: $RUZO_ASSETS_DIR, else ./assets, else the one of the source tree the binary was built
// from.
std::filesystem::path FindAssetsDir();

// Applies the global options and takes the data directory's lock (DataDirLock). Returns false (after
// printing why) when the run cannot start, among others when another process holds the data directory; the
// caller exits with status 1.
bool StartRuntime(const AppOptions& options, RuntimePaths& paths);

// Saves the preference store, flushes the logs and releases the data directory.
void StopRuntime();

}  // namespace app
