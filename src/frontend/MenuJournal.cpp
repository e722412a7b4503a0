/*
 * Keeps timestamped menu events in one process-wide record and turns them into JSON on request.
 * The writers stamp entries through Now() and append them, the readers leave the record as it is,
 * and Clear swaps in a fresh one. Starting a load drops the previous load's bar samples, so only
 * the latest load is reported.
 */
#include "frontend/MenuJournal.h"

#include <cmath>
#include <vector>

#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"

namespace {

struct Stamp {
    double t = 0.0;
    std::string text;
};

struct Journal {
    std::vector<Stamp> steps;
    std::vector<Stamp> panels;
    std::string loadScene;
    // Negative means no load has begun; ToJson and empty both test for that.
    double loadStartedAt = -1.0;
    std::vector<std::pair<double, float>> bar;
};

// Built on the first call, so code that runs during static initialisation still finds it
// constructed.
Journal& J() {
    static Journal journal;
    return journal;
}

// Rounds to whole milliseconds: 1.23456 becomes 1235 and then 1.235.
double Now() {
    return std::round(engine::Time::Realtime() * 1000.0) / 1000.0;
}

constexpr std::size_t kMaxEntries = 1000;  // a run that loops in the menu keeps its first steps

const engine::ResetHooks::Registrar kReset("MenuJournal", &MenuJournal::Clear);

}  // namespace

void MenuJournal::Note(std::string what) {
    if (J().steps.size() < kMaxEntries) J().steps.push_back({Now(), std::move(what)});
}

void MenuJournal::Panel(const std::string& name) {
    if (J().panels.size() < kMaxEntries) J().panels.push_back({Now(), name});
}

void MenuJournal::LoadStarted(const std::string& scene) {
    J().loadScene = scene;
    J().loadStartedAt = Now();
    J().bar.clear();
}

void MenuJournal::LoadBar(float value) {
    auto& bar = J().bar;
    // Compared exactly, and only with the last kept sample: 0, 0, 0.5, 0.5, 0 is kept as 0, 0.5,
    // 0.
    if (!bar.empty() && bar.back().second == value) return;
    if (bar.size() < kMaxEntries) bar.emplace_back(Now(), value);
}

nlohmann::ordered_json MenuJournal::ToJson() {
    nlohmann::ordered_json out;
    out["steps"] = nlohmann::ordered_json::array();
    for (const Stamp& s : J().steps) out["steps"].push_back({{"t", s.t}, {"what", s.text}});
    out["panels"] = nlohmann::ordered_json::array();
    for (const Stamp& s : J().panels) out["panels"].push_back({{"t", s.t}, {"panel", s.text}});
    if (J().loadStartedAt < 0.0) {
        out["gameplayLoad"] = nullptr;
    } else {
        nlohmann::ordered_json load;
        load["scene"] = J().loadScene;
        load["startedAt"] = J().loadStartedAt;
        load["bar"] = nlohmann::ordered_json::array();
        // Rounding in double trims the float's tail, so 0.9f is written as 0.9 rather than
        // 0.89999998.
        for (const auto& [t, v] : J().bar)
            load["bar"].push_back({{"t", t}, {"value", std::round(v * 1000.0) / 1000.0}});
        out["gameplayLoad"] = std::move(load);
    }
    return out;
}

bool MenuJournal::empty() {
    return J().steps.empty() && J().panels.empty() && J().loadStartedAt < 0.0;
}

void MenuJournal::Clear() {
    J() = Journal{};
}
