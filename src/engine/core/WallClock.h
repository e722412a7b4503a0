#pragma once
// WallClock: the device's calendar clock, the only place in the program that knows the date.
//
// It starts from an instant (Set, from the scenario or a test; otherwise the system's calendar clock read
// once when first used) and advances with Time::Realtime(), so virtual-time runs move the date with the game.
// Main-thread use; Set is meant for start-up and tests.

#include <cstdint>

#include "engine/core/DateTime.h"

namespace engine {

class WallClock {
public:
    static DateTime UtcNow();
    static DateTime LocalNow();
    // Seconds since 1970-01-01T00:00:00Z, with the fraction.
    static double UnixTimeNow();
    static int UtcOffsetMinutes();
    // From now on the clock reads `startUnixSeconds` at the current Time::Realtime() and advances from there.
    static void Set(std::int64_t startUnixSeconds, int utcOffsetMinutes);
    // Back to following the system's calendar clock (tests).
    static void Reset();
    // True once Set was called (since start or the last Reset).
    static bool isSet();
};

}  // namespace engine
