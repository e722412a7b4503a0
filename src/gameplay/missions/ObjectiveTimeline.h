#pragma once
// ObjectiveTimeline: what the objective chain did in a run (each objective's start, done and claim, the
// chain starting over), with the game time and the player's cash, for the autoplay report and tests. The
// chain records; `ruzo autoplay` prints ToJson() as the report's "objectives". Each entry also goes to the
// engine log ("Objectives: ..."). At most kMaxEntries are kept (later ones are dropped). Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace MetroSandbox {

class ObjectiveTimeline {
public:
    struct Entry {
        std::string event;  // "start", "done", "claim", "restart", "fail" (a timed run out of time)
        int level = 0;      // the objective's number (index + 1)
        std::string title;
        double t = 0.0;  // game seconds (scaled time since the engine started)
        int cashBefore = 0;
        int cashAfter = 0;  // claim: after paying; otherwise the cash at the time
        int paid = 0;       // claim: what was paid
        bool doubled = false;
    };

    static constexpr std::size_t kMaxEntries = 1024;

    static void Record(Entry entry);
    static const std::vector<Entry>& Entries();
    // [{"t", "event", "level", "title", "cash"} or, for a claim, {..., "cashBefore", "paid", "doubled",
    // "cashAfter"}] in the order recorded.
    static nlohmann::ordered_json ToJson();
    static void Clear();
};

}  // namespace MetroSandbox
