/*
 * Samples the process's resident memory as a run advances and turns the samples into the report's
 * figures. AfterFrame is paced by virtual time, and Finish takes the closing sample that ToJson
 * divides by the warmed-up one, so Finish has to run before ToJson.
 */
#include "app/MemoryWatch.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace app {

double MemoryWatch::ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        double kilobytes = 0.0;
        if (fields >> kilobytes) return kilobytes / 1024.0;
        return 0.0;
    }
    return 0.0;
}

void MemoryWatch::AfterFrame(double virtualSeconds) {
    if (warmedUp_ < 0.0 && virtualSeconds >= kWarmedUp) warmedUp_ = ResidentMegabytes();
    if (virtualSeconds < nextAt_) return;
    readings_.push_back({virtualSeconds, ResidentMegabytes()});
    // The next due time is the first multiple of kEvery after now, so a long jump skips the missed
    // readings instead of making them up: at 130 s, floor(2.17 + 1) * 60 gives 180.
    nextAt_ = std::floor(virtualSeconds / kEvery + 1.0) * kEvery;
}

void MemoryWatch::Finish(double virtualSeconds) {
    end_ = ResidentMegabytes();
    readings_.push_back({virtualSeconds, end_});
}

nlohmann::ordered_json MemoryWatch::ToJson() const {
    auto round = [](double v) { return std::round(v * 10.0) / 10.0; };
    nlohmann::ordered_json j;
    j["rssMb"] = nlohmann::ordered_json::array();
    for (const Reading& r : readings_) j["rssMb"].push_back({round(r.t), round(r.mb)});
    j["rssMbAt300s"] = warmedUp_ >= 0.0 ? nlohmann::ordered_json(round(warmedUp_)) : nlohmann::ordered_json();
    j["rssMbAtEnd"] = round(end_);
    // A warmed-up reading of 0 is reported as such above, but must not become a divisor here.
    j["growthSince300s"] = warmedUp_ > 0.0
                               ? nlohmann::ordered_json(std::round(end_ / warmedUp_ * 1000.0) / 1000.0)
                               : nlohmann::ordered_json();
    return j;
}

}  // namespace app
