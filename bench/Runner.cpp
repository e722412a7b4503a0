/*
 * Maps a suite name to the functions that measure it, runs them in table order and reports what
 * they return. RunSuite walks the table from Suites(), prints a part's figures once that part
 * returns, and gathers them for the optional JSON object written at the end. SuiteNames reads the
 * same table, so the names listed for an unknown suite match those that can run.
 */
#include "bench/Runner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "bench/Suites.h"

// The suites are linked in whole (the executable links this library as a whole archive); a suite whose
// translation unit is not part of the build reads as null here and is reported as not built.
namespace bench {
// Without the weak attribute a missing suite would fail the link; with it, the address must be
// compared with null before the call.
[[gnu::weak]] std::vector<Figure> EngineCoreFigures();
[[gnu::weak]] std::vector<Figure> EngineStorageFigures();
[[gnu::weak]] std::vector<Figure> EngineLookupFigures();
[[gnu::weak]] std::vector<Figure> EngineJsonFigures();
[[gnu::weak]] std::vector<Figure> PhysicsFigures();
[[gnu::weak]] std::vector<Figure> SdkFigures();
[[gnu::weak]] std::vector<Figure> RenderFigures();
[[gnu::weak]] std::vector<Figure> NavigationFigures();
[[gnu::weak]] std::vector<Figure> CityFigures();
[[gnu::weak]] std::vector<Figure> CityFrameFigures();
[[gnu::weak]] std::vector<Figure> CombatFigures();
[[gnu::weak]] std::vector<Figure> TrafficFigures();
[[gnu::weak]] std::vector<Figure> CrowdFigures();
[[gnu::weak]] std::vector<Figure> BikeFigures();
}  // namespace bench

namespace bench {
namespace {

using SuiteFn = std::vector<Figure> (*)();

struct Suite {
    const char* name;
    // Run in this order; an entry may be null.
    std::vector<SuiteFn> parts;
};

std::vector<Suite> Suites() {
    return {
        {"engine", {&EngineCoreFigures, &EngineLookupFigures, &EngineStorageFigures, &EngineJsonFigures}},
        {"physics", {&PhysicsFigures}},
        {"sdk", {&SdkFigures}},
        {"render", {&RenderFigures}},
        {"navigation", {&NavigationFigures}},
        {"city-load", {&CityFigures}},
        {"city", {&CityFrameFigures}},
        {"combat", {&CombatFigures}},
        {"traffic", {&TrafficFigures}},
        {"crowd", {&CrowdFigures}},
        {"bike", {&BikeFigures}},
    };
}

std::string FormatValue(double v) {
    char buf[64];
    // The magnitude picks the precision: -1 prints as -1.000 and 1234.56 as 1234.6.
    if (std::fabs(v) >= 100.0)
        std::snprintf(buf, sizeof buf, "%.1f", v);
    else
        std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

std::vector<std::string> SuiteNames() {
    std::vector<std::string> names;
    for (const auto& s : Suites()) names.push_back(s.name);
    return names;
}

int RunSuite(const std::string& name, const std::string& jsonPath) {
    std::vector<Figure> figures;
    bool found = false;
    for (const auto& suite : Suites()) {
        if (name != "all" && name != suite.name) continue;
        // Set before the parts are looked at, so a suite whose parts are all null is still a known
        // name.
        found = true;
        for (SuiteFn fn : suite.parts) {
            if (fn == nullptr) {
                std::cout << "# " << suite.name << ": a part of this suite is not built in this build\n";
                continue;
            }
            for (auto& f : fn()) {
                std::cout << f.name << ": " << FormatValue(f.value) << (f.unit == "x" ? "x" : " " + f.unit);
                if (!f.goal.empty()) std::cout << "  (" << f.goal << ")";
                // Flushed per figure, so finished results show while a later part is still
                // measuring.
                std::cout << "\n" << std::flush;
                figures.push_back(std::move(f));
            }
        }
    }
    if (!found) {
        std::cerr << "ruzo bench: unknown suite '" << name << "' (known: all";
        for (const auto& n : SuiteNames()) std::cerr << ", " << n;
        std::cerr << ")\n";
        return 2;
    }
    if (!jsonPath.empty()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        // A repeated figure name keeps its first place but takes the last value. Values go in
        // unrounded and without their unit.
        for (const auto& f : figures) out[f.name] = f.value;
        std::ofstream file(jsonPath);
        // The file is opened after the runs, so a bad path returns 1 with the figures already
        // printed.
        if (!file) {
            std::cerr << "ruzo bench: cannot write " << jsonPath << "\n";
            return 1;
        }
        file << out.dump(2) << "\n";
    }
    return 0;
}

}  // namespace bench
