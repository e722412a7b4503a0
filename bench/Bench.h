#pragma once
// Benchmark suites reachable as `ruzo bench NAME [--json FILE]`.
// A suite returns its figures; the runner prints one line per figure ("<figure>: <value> <unit>", a ratio as
// "<figure>: <value>x") and, with --json, writes them as one object {"<figure>": value, ...}.
// Figure names are stable: scripts and notes refer to them.
// A ratio compares the system against a baseline measured in the same run, so it holds on any machine.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Figure {
    std::string name;
    double value = 0.0;
    std::string unit;  // "x" for a ratio, else "ms", "us", ...
    std::string goal;  // optional, shown after the figure: "goal: at most 1.5"
};

// Wall-clock seconds of `fn` run once.
inline double TimeSeconds(const std::function<void()>& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best (smallest) of `repeats` timings of `fn`: the least disturbed run is the most faithful one.
inline double BestOf(int repeats, const std::function<void()>& fn) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        double t = TimeSeconds(fn);
        if (t < best) best = t;
    }
    return best;
}

}  // namespace bench
