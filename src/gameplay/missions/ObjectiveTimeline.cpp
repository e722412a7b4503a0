/*
 * Collects the objective chain's events in one process-wide list and turns them into log lines and
 * JSON. Record logs first and then stores, and ToJson walks the stored entries in order, giving
 * claims a fuller set of fields than other events.
 */
#include "gameplay/missions/ObjectiveTimeline.h"

#include <cmath>
#include <utility>

#include "engine/core/ResetHooks.h"
#include "engine/log/Debug.h"

namespace MetroSandbox {

namespace {
// A local static is built on first use, so the list is ready even for a caller that runs during
// static initialisation.
std::vector<ObjectiveTimeline::Entry>& Store() {
    static std::vector<ObjectiveTimeline::Entry> entries;
    return entries;
}
const engine::ResetHooks::Registrar kReset("Objective timeline", [] { ObjectiveTimeline::Clear(); });

// Rounds to whole milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
double Millis(double t) {
    return std::round(t * 1000.0) / 1000.0;
}
}  // namespace

void ObjectiveTimeline::Record(Entry entry) {
    std::string line =
        "Objectives: " + std::to_string(entry.level) + " \"" + entry.title + "\" " + entry.event;
    // A claim reads like "cash 100 + 50 = 150", with "(doubled)" after the amount paid when it
    // applies.
    if (entry.event == "claim")
        line += ": cash " + std::to_string(entry.cashBefore) + " + " + std::to_string(entry.paid) +
                (entry.doubled ? " (doubled)" : "") + " = " + std::to_string(entry.cashAfter);
    engine::Debug::Log(line);
    // The move comes last because the line above is built from the entry's fields. A full list
    // drops the entry but it has been logged by then.
    if (Store().size() < kMaxEntries) Store().push_back(std::move(entry));
}

const std::vector<ObjectiveTimeline::Entry>& ObjectiveTimeline::Entries() {
    return Store();
}

nlohmann::ordered_json ObjectiveTimeline::ToJson() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Entry& e : Store()) {
        nlohmann::ordered_json j;
        j["t"] = Millis(e.t);
        j["event"] = e.event;
        j["level"] = e.level;
        j["title"] = e.title;
        if (e.event == "claim") {
            j["cashBefore"] = e.cashBefore;
            j["paid"] = e.paid;
            j["doubled"] = e.doubled;
            j["cashAfter"] = e.cashAfter;
        } else {
            j["cash"] = e.cashAfter;
        }
        out.push_back(std::move(j));
    }
    return out;
}

void ObjectiveTimeline::Clear() {
    Store().clear();
}

}  // namespace MetroSandbox
