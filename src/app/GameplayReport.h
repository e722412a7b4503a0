#pragma once
// GameplayReport: the autoplay report's "gameplay" section, gathered while the run goes without walking the
// world: the player's and the HUD's singletons are read once a frame (deaths, the vehicle in use), the ad
// networks' answers are tallied from the service log, and the rest comes from the counters and registries
// the game keeps (the objective chain, combat, traffic, the crowd) when the run ends.
//
//   "gameplay": {"objectives": {"total", "started", "done", "claimed"}, "cash", "kills", "deaths",
//                "vehiclesUsed": {"<kind>": boardings, ...}, "ads": {"<format>": {"shown", "revenueUsd"},
//                ..., "total": {...}}, "traffic": {...}, "crowd": {...},
//                "frameTimeUs": {"frames", "p50", "p99", "max"}}
//
// "objectives" counts each objective of the chain once (started, done, claimed at least once); "cash" is
// the player's stored cash at the end; "kills" the characters the player brought down; "deaths" the
// player's deaths; vehicle kinds are the player's item type names ("Car", "Bike", "Boat", "Helicopter",
// "Airplane"). "frameTimeUs" is the real time of each engine frame (without drawing screenshots).
// Main thread only, except Observe (the service log's observer), which the ad tally makes thread-safe.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/AdTally.h"
#include "app/FrameTimes.h"

namespace app {

class GameplayReport {
public:
    // After each frame: its real duration in microseconds, and a look at the player.
    void AfterFrame(double frameMicros);
    // A service-log line (any thread).
    void Observe(std::string_view service, std::string_view call, const nlohmann::ordered_json& args) {
        ads_.Observe(service, call, args);
    }
    // The section; `gameTime` is the engine's scaled time at the end (the traffic's rates use it).
    nlohmann::ordered_json ToJson(double gameTime) const;

    int deaths() const { return deaths_; }
    const FrameTimes& frameTimes() const { return frames_; }

private:
    void NoteVehicle(const std::string& kind);

    FrameTimes frames_;
    AdTally ads_;
    int objectivesTotal_ = 0;  // the length of the chain last seen
    int deaths_ = 0;
    int heroId_ = 0;         // the player last looked at (a reloaded scene makes a new one)
    bool heroDead_ = false;  // whether that player was dead at the last look
    int vehicleId_ = 0;      // the object the player was last seen in (0: on foot)
    nlohmann::ordered_json vehicles_ = nlohmann::ordered_json::object();
};

}  // namespace app
