/*
 * Keeps the date as a start instant plus the Time::Realtime() elapsed since then, in one shared
 * state. The first read fixes the instant from the system clock, unless Set() has already supplied
 * one.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct WallState {
    bool set = false;          // set by Set(), else follows the system clock
    bool initialised = false;  // the start instant has been fixed
    double startUnix = 0.0;    // unix seconds at `startRealtime`
    double startRealtime = 0.0;
    int offsetMinutes = 0;
};

WallState& State() {
    static WallState state;
    return state;
}

int SystemOffsetMinutes() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC: 7200 becomes 120 minutes.
    return static_cast<int>(local.tm_gmtoff / 60);
}

// The system calendar clock is read once; after that the date advances with Time::Realtime().
WallState& Initialised() {
    WallState& s = State();
    if (!s.initialised) {
        s.startUnix =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        s.startRealtime = Time::Realtime();
        s.offsetMinutes = SystemOffsetMinutes();
        s.initialised = true;
    }
    return s;
}

}  // namespace

double WallClock::UnixTimeNow() {
    WallState& s = Initialised();
    // Started at 1000 when Realtime() was 5, the clock reads 1002.5 once Realtime() is 7.5.
    return s.startUnix + (Time::Realtime() - s.startRealtime);
}

DateTime WallClock::UtcNow() {
    // floor, not a plain cast, keeps instants before 1970 in the right second: -0.5 becomes -1 and
    // not 0.
    return DateTime::FromUnixSeconds(static_cast<std::int64_t>(std::floor(UnixTimeNow())), 0);
}

DateTime WallClock::LocalNow() {
    return DateTime::FromUnixSeconds(static_cast<std::int64_t>(std::floor(UnixTimeNow())),
                                     UtcOffsetMinutes());
}

int WallClock::UtcOffsetMinutes() {
    return Initialised().offsetMinutes;
}

void WallClock::Set(std::int64_t startUnixSeconds, int utcOffsetMinutes) {
    WallState& s = State();
    s.set = true;
    // Keeps the next read from replacing these values with the system clock.
    s.initialised = true;
    s.startUnix = static_cast<double>(startUnixSeconds);
    s.startRealtime = Time::Realtime();
    s.offsetMinutes = utcOffsetMinutes;
}

void WallClock::Reset() {
    // Also clears `initialised`, so the next read takes the system clock afresh.
    State() = WallState{};
}

bool WallClock::isSet() {
    return State().set;
}

}  // namespace engine
