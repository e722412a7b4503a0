/*
 * Gathers traffic counts and speed samples in one shared Data and turns them into a JSON report.
 * Sample adds to running sums over time, while Report divides those sums and walks the live cars
 * afresh for its present-moment figures. Reset swaps in a new Data, so the sampling clock restarts
 * too.
 */
#include "traffic/TrafficStats.h"

#include <cmath>

#include "engine/core/ResetHooks.h"
#include "traffic/CarAIController.h"

namespace {
const engine::ResetHooks::Registrar kResetHook("TrafficStats", &TrafficStats::Reset);
constexpr double kMovingWindowSeconds = 30.0;
constexpr double kWarmUpSeconds = 60.0;
}  // namespace

TrafficStats::Data& TrafficStats::data() {
    static Data d;
    return d;
}

void TrafficStats::Reset() {
    data() = Data{};
}

bool TrafficStats::Seen() {
    return data().samples > 0 || !CarAIController::Active().empty();
}

void TrafficStats::Sample(double now) {
    Data& d = data();
    int cars = 0;
    double sum = 0.0;
    for (const CarAIController* car : CarAIController::Active()) {
        if (car->isDestroyed()) continue;
        ++cars;
        sum += car->kmh;
    }
    if (d.firstSample < 0.0) d.firstSample = now;
    if (cars > 0) {
        // Each sample weighs the same whatever its car count: cars at 30 and 50 add 40, a later
        // lone car at 10 adds 10, and Report gives 25.
        d.speedSum += sum / cars;
        ++d.samples;
    }
    // Samples without cars count here too, so the minimum can reach 0; -1 means none taken yet.
    // With a first sample at 5 s, it starts at 65 s.
    if (now - d.firstSample >= kWarmUpSeconds && (d.carsAliveMin < 0 || cars < d.carsAliveMin))
        d.carsAliveMin = cars;
}

nlohmann::ordered_json TrafficStats::Report(double now) {
    const Data& d = data();
    int alive = 0, moving = 0;
    for (const CarAIController* car : CarAIController::Active()) {
        if (car->isDestroyed()) continue;
        ++alive;
        if (now - car->lastMovedTime() <= kMovingWindowSeconds) ++moving;
    }
    // Per minute of traffic: from the first sample (the traffic's scene starting) on.
    const double since = d.firstSample >= 0.0 ? now - d.firstSample : now;
    const double minutes = since > 0.0 ? since / 60.0 : 0.0;
    auto rounded = [](double v) { return std::round(v * 10.0) / 10.0; };
    nlohmann::ordered_json out;
    out["carsAlive"] = alive;
    out["carsMoving"] = moving;
    out["averageSpeedKmh"] = rounded(d.samples > 0 ? d.speedSum / d.samples : 0.0);
    out["stuckRecoveries"] = d.stuckRecoveries;
    out["backOffs"] = d.backOffs;
    // 6 collisions in 90 s give 4.0.
    out["trafficCollisionsPerMinute"] = rounded(minutes > 0.0 ? d.collisions / minutes : 0.0);
    out["stoodStillOver30s"] = static_cast<int>(d.stoodStill.size());
    out["recycled"] = d.recycled;
    out["replaced"] = d.replaced;
    out["explosions"] = d.explosions;
    out["carsAliveMin"] = d.carsAliveMin < 0 ? alive : d.carsAliveMin;
    return out;
}
