/*
 * Declares the whole command-line grammar with CLI11, parses the arguments into the caller's
 * AppOptions and settles which command runs. Options are bound to fields of the caller's struct,
 * so parsing fills it directly, and play and autoplay share several of those fields. Validators
 * refuse bad values during the parse; the one rule that spans two options is checked afterwards.
 * The result is empty when the program should go on and an exit status when it should end.
 */
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "app/AdRequestScript.h"
#include "app/AppOptions.h"
#include "engine/log/Debug.h"

namespace app {

namespace {

// Ranges compare false with NaN, so a float option takes this check before its range: "nan", "inf" and
// numbers too large for a double are refused (exit status 2), not run with.
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        // strtod turns an overflowing number such as "1e999" into infinity and also reads "nan"
        // and "inf", so one isfinite test refuses all three. An empty string returned from here
        // means the value is accepted.
        const char* begin = text.c_str();
        char* end = nullptr;
        const double value = std::strtod(begin, &end);
        if (end == begin) return {};  // not a number at all: the conversion says so
        if (!std::isfinite(value)) return "'" + text + "' is not a finite number";
        return {};
    },
    "FINITE");

}  // namespace

// When a status is returned, `out` may already hold some of the parsed values but its command has
// not been set, so callers should look at the status first.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Ruzo: an open-city action game with its monetization and analytics SDK.", "ruzo"};
    // Exactly one subcommand is required: a bare `ruzo` is a parse error and ends with status 2.
    cli.require_subcommand(1);
    cli.fallthrough();  // global options may also follow the subcommand: `ruzo autoplay --seed 3`
    // Makes the help show the value each bound field holds at this moment as its default. It has
    // to stand before the options and subcommands are added, because they take these settings over
    // when they are created.
    cli.option_defaults()->always_capture_default();

    cli.add_option("--data-dir", out.dataDir,
                   "Folder of the preference store and the logs (default $XDG_DATA_HOME/ruzo, else "
                   "~/.local/share/ruzo)");
    cli.add_option("--log", out.logFile, "Engine log file (default DATA_DIR/ruzo.log)");
    cli.add_option("--service-log", out.serviceLogFile,
                   "JSON lines of every outside-service call and answer (default DATA_DIR/services.jsonl)");
    cli.add_option("--scenario", out.scenarioFile,
                   "Scenario of the simulated outside world (default assets/scenarios/default.json)");
    cli.add_option("--seed", out.seed, "Seed of the random source");
    cli.add_option("--log-level", out.logLevel, "debug, info, warning, error or off")
        ->check([](const std::string& text) {
            // The parsed level is thrown away: this only tests the text, and out.logLevel keeps
            // the text itself.
            engine::LogLevel level;
            return engine::ParseLogLevel(text, level) ? std::string() : "unknown log level '" + text + "'";
        });

    CLI::App* play = cli.add_subcommand("play", "The game in a desktop window");
    // These fields are bound again under autoplay. That causes no clash, since only one subcommand
    // can be given per run.
    play->add_option("--width", out.width, "Window width in pixels")->check(CLI::Range(320, 16384));
    play->add_option("--height", out.height, "Window height in pixels")->check(CLI::Range(240, 16384));
    play->add_flag("--fullscreen", out.fullscreen, "Start full screen");
    play->add_option("--scene", out.scene, "Go to this scene after the start-up");
    play->add_flag("--skip-sdk", out.skipSdk, "Start directly in --scene, without the SDK start-up");
    play->add_flag("--inspector", out.inspector,
                   "Show the SDK inspector from the start (F1 shows or hides it)");
    const char* controlsHelp =
        "Control scheme: desktop (keyboard and mouse) or mobile (on-screen joystick, touchpad and buttons, "
        "the "
        "mouse acting as a finger); kept for later runs (default: the last choice, else desktop)";
    // IsMember without a filter compares exactly, so "Desktop" is refused. Without the option,
    // out.controls keeps the value it came in with.
    play->add_option("--controls", out.controls, controlsHelp)->check(CLI::IsMember({"desktop", "mobile"}));

    CLI::App* autoplay =
        cli.add_subcommand("autoplay", "The game headless on a virtual clock, as fast as possible");
    // Both checks must pass. The range alone would let NaN through, because it refuses a value
    // only when that value is below the minimum or above the maximum. Zero is a valid length.
    autoplay->add_option("--seconds", out.seconds, "Virtual seconds to run")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 1e7));
    autoplay->add_option("--frame-rate", out.frameRate, "Virtual frames per second")
        ->check(CLI::Range(1, 1000));
    autoplay->add_option("--until-scene", out.untilScene, "Stop when this scene becomes active");
    autoplay->add_option("--report", out.reportFile, "Write the report as JSON to this file");
    autoplay->add_option("--scene", out.scene, "Go to this scene after the start-up");
    autoplay->add_flag("--skip-sdk", out.skipSdk, "Start directly in --scene, without the SDK start-up");
    autoplay->add_option("--controls", out.controls, controlsHelp)
        ->check(CLI::IsMember({"desktop", "mobile"}));
    autoplay->add_option(
        "--autopilot", out.autopilotFile,
        "Script to play with: a player script, a menu script or a set of them; a bare name is "
        "assets/autoplay/<name>.json (\"game\": the whole game); default: "
        "assets/autoplay/<scene>.json");
    autoplay->add_option(
        "--random-input", out.randomInputSeed,
        "Random valid inputs on top of the autopilot, from this seed (long runs that look for "
        "faults)");
    autoplay->add_option("--screenshots", out.screenshotsDir, "Render off-screen and write PNG files here");
    autoplay->add_option("--width", out.width, "Width of the screenshots in pixels")
        ->check(CLI::Range(320, 16384));
    autoplay->add_option("--height", out.height, "Height of the screenshots in pixels")
        ->check(CLI::Range(240, 16384));
    // The lower bound keeps the interval above zero; at 0.01 there are at most 100 screenshots per
    // virtual second.
    autoplay->add_option("--screenshot-every", out.screenshotEvery, "Virtual seconds between screenshots")
        ->check(kFinite)
        ->check(CLI::Range(0.01, 1e6));
    autoplay->add_flag(
        "--inspector", out.inspector,
        "Draw the SDK inspector (gates, load states, last events, revenue) on the screenshots");
    // The same option is added to both subcommands, bound to the same field, so the format and its
    // check cannot drift apart.
    for (CLI::App* sub : {autoplay, play}) {
        sub->add_option(
               "--ad-request", out.adRequests,
               "Debug: ask the SDK for an ad at a time, FORMAT:PLACEMENT@SECONDS with FORMAT rewarded, "
               "interstitial or rvinter (repeatable); autoplay reports the outcomes")
            ->check([](const std::string& text) {
                // A trial parse that only serves the check: the request is dropped and the text is
                // stored. A malformed text is refused here with the parser's own message.
                AdRequestScript::Request request;
                std::string error;
                return AdRequestScript::Parse(text, request, error) ? std::string() : error;
            });
    }
    autoplay
        ->add_option("--screenshot-camera", out.screenshotCamera,
                     "main (the game's own cameras) or overview (a high camera over the whole scene)")
        ->check(CLI::IsMember({"main", "overview"}));

    CLI::App* bench = cli.add_subcommand("bench",
                                         "Benchmarks: engine, physics, navigation, city-load, city, render, "
                                         "sdk, combat, traffic, crowd or all");
    // A positional argument, as in `ruzo bench physics`. The name is not compared with the list of
    // suites here.
    bench->add_option("name", out.benchName, "Suite name")->required();
    bench->add_option("--json", out.benchJson, "Also write the figures as one JSON object to this file");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // exit() prints the message; the error code it returns is ignored so that every parse
        // error gives the same status, 2.
        cli.exit(e);
        return 2;
    }

    if (play->parsed())
        out.command = Command::Play;
    else if (autoplay->parsed())
        out.command = Command::Autoplay;
    else if (bench->parsed())
        out.command = Command::Bench;
    // This depends on two options together, so it can only be tested once both have been parsed.
    if (out.skipSdk && out.scene.empty()) {
        std::cerr << "ruzo: --skip-sdk needs --scene NAME\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace app
