#pragma once
// MemoryWatch: how much memory a run holds over its length, for long runs that look for leaks. It reads the
// process's resident set (VmRSS of /proc/self/status) once a minute of virtual time and at the end, and
// keeps the reading at 5 minutes (the run warmed up: the city, the pools and the caches are full) to compare
// the end against. Linux only; elsewhere every reading is 0 and the report says the readings are missing.

#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class MemoryWatch {
public:
    static constexpr double kEvery = 60.0;      // virtual seconds between readings
    static constexpr double kWarmedUp = 300.0;  // the reading the end is compared with

    // The process's resident memory now, in megabytes; 0 when it cannot be read.
    static double ResidentMegabytes();

    // Called after each frame with the run's virtual time; reads the memory when a reading is due.
    void AfterFrame(double virtualSeconds);
    // The last reading, at the end of the run.
    void Finish(double virtualSeconds);

    // {"rssMb": [[t, mb], ...], "rssMbAt300s": mb or null, "rssMbAtEnd": mb, "growthSince300s": ratio or
    // null}
    nlohmann::ordered_json ToJson() const;

private:
    struct Reading {
        double t = 0.0;
        double mb = 0.0;
    };
    std::vector<Reading> readings_;  // one a minute: 30 minutes cost 31 entries
    double nextAt_ = 0.0;
    double warmedUp_ = -1.0;  // < 0: not reached
    double end_ = 0.0;
};

}  // namespace app
