#pragma once
// What the command line of `ruzo` asks for. Filled by ParseCommandLine, read by the subcommands.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Command { None, Play, Autoplay, Bench };

struct AppOptions {
    Command command = Command::None;

    // Global options.
    std::string dataDir;         // empty: the default data directory
    std::string logFile;         // empty: <dataDir>/ruzo.log
    std::string serviceLogFile;  // empty: <dataDir>/services.jsonl
    std::string scenarioFile;    // empty: assets/scenarios/default.json
    std::uint64_t seed = 1;
    std::string logLevel = "info";

    // autoplay
    double seconds = 120.0;
    int frameRate = 60;
    std::string untilScene;
    std::string reportFile;
    std::string scene;          // start in this scene after the start-up (or at once with skipSdk)
    std::string autopilotFile;  // player script; empty: assets/autoplay/<scene in lower case>.json if present
    std::optional<std::uint64_t> randomInputSeed;  // random valid inputs on top of the autopilot
    bool skipSdk = false;
    std::string screenshotsDir;
    double screenshotEvery = 5.0;
    std::vector<std::string> adRequests;  // "FORMAT:PLACEMENT@SECONDS" (AdRequestScript)
    bool inspector = false;  // draw the SDK inspector (screenshots; in play: shown from the start)
    std::string screenshotCamera =
        "main";  // "main", or "overview": the scene's OverviewCamera draws the pictures

    // play and autoplay
    std::string
        controls;  // "mobile" or "desktop": the control scheme, stored for later runs; empty: the stored one

    // play: the window's size; autoplay: the screenshots' size
    int width = 1280;
    int height = 720;
    // play
    bool fullscreen = false;

    // bench
    std::string benchName;
    std::string benchJson;
};

// Parses argv. Returns the exit status to leave with when parsing ends the run (help, a bad option: 0 or 2),
// or nothing when the command should run.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out);

}  // namespace app
