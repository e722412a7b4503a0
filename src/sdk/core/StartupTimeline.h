#pragma once
// StartupTimeline: the steps of the start-up, from the splash scene to the main menu and the first app-open
// ads, each with the engine clock's time (virtual seconds in autoplay and tests, real seconds in play) and
// its calling place. `ruzo autoplay` puts it in its report; tests read it.
//
// Steps come from two sources:
//   - Record(), called by the ad start-up itself (network start-up, launch ad, waits, main menu);
//   - while Listen() is in force, the SDK log lines that announce the earlier steps (user type, consent,
//     Firebase, the hand-over and where it came from) and every scene activation.
// OpenAdsManager starts listening when it is created (clearing what an earlier run left) and stops when it
// goes; the steps stay readable after that until the next Clear().
//
// Record() and the readers may be called from any thread; the time is read from the engine clock, so steps
// are recorded from the main thread (all SDK log lines and scene activations are).

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class StartupTimeline {
public:
    struct Step {
        double t = 0.0;      // engine clock seconds since start
        std::string step;    // what happened
        std::string place;   // calling place: who asked for it, or which part announced it
        std::string detail;  // extra words (a network, a scene name, a number), may be empty
    };

    // At most this many steps are kept; later ones are dropped (a long run keeps its start-up).
    static constexpr std::size_t kMaxSteps = 512;

    static void Record(std::string_view step, std::string_view place, std::string_view detail = {});
    static std::vector<Step> Steps();
    // [{"t": seconds, "step": "...", "place": "...", "detail": "..."}, ...] in the order recorded, times to
    // the millisecond; "detail" only when there is one.
    static nlohmann::ordered_json ToJson();
    static void Clear();

    static void Listen();
    static void StopListening();
    static bool IsListening();

    // The step an SDK log line announces, if it is one of the start-up lines (exposed for tests).
    static bool StepFromSdkLine(std::string_view line, Step& out);
};
