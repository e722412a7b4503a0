#pragma once
// TrafficStats: what the traffic did in a run, for the autoplay report's "gameplay.traffic" section and the
// tests: recoveries, collisions, recycled and replaced cars, explosions, the cars that stood still for more
// than 30 seconds without waiting on purpose, and the average speed sampled once a second (TrafficDensity
// samples; Sample may be called by anyone). Process-wide counters, reset by engine::ResetHooks (every test
// world) and by Reset. Main thread only.

#include <set>

#include <nlohmann/json.hpp>

class TrafficStats {
public:
    static constexpr float kStoodStillSeconds = 30.0f;

    static void Reset();
    // Whether the run had traffic (a sample was taken or a traffic car is live).
    static bool Seen();

    static void CountStuckRecovery() { ++data().stuckRecoveries; }
    static void CountBackOff() { ++data().backOffs; }
    static void CountCollision() { ++data().collisions; }
    static void CountRecycled() { ++data().recycled; }
    static void CountReplaced() { ++data().replaced; }
    static void CountExplosion() { ++data().explosions; }
    // A car (by instance id) stood still for more than kStoodStillSeconds without waiting on purpose.
    static void NoteStoodStill(int carId) { data().stoodStill.insert(carId); }

    // Takes one sample of the live traffic (CarAIController::Active) at virtual time `now`: the number of
    // cars and their mean speed.
    static void Sample(double now);

    static int stuckRecoveries() { return data().stuckRecoveries; }
    static int backOffs() { return data().backOffs; }
    static int collisions() { return data().collisions; }
    static int recycled() { return data().recycled; }
    static int stoodStillOver30s() { return static_cast<int>(data().stoodStill.size()); }

    // {"carsAlive", "carsMoving", "averageSpeedKmh", "stuckRecoveries", "backOffs",
    //  "trafficCollisionsPerMinute", "stoodStillOver30s", "recycled", "replaced", "explosions",
    //  "carsAliveMin"} at game time `now` (Time::time). carsMoving counts the live cars that moved in the
    //  last
    // 30 seconds; carsAliveMin is the fewest live cars sampled after the first minute of traffic; the
    // collision rate is per minute since the first sample.
    static nlohmann::ordered_json Report(double now);

private:
    struct Data {
        int stuckRecoveries = 0, backOffs = 0, collisions = 0, recycled = 0, replaced = 0, explosions = 0;
        std::set<int> stoodStill;
        double speedSum = 0.0;  // sum of the sampled mean speeds
        int samples = 0;
        double firstSample = -1.0;
        int carsAliveMin = -1;
    };
    static Data& data();
};
