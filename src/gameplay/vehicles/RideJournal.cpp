/*
 * Keeps two growing lists, rides and water entries, in one static journal and turns them into JSON
 * on request. Boarding appends an open leg, and later calls find that leg by the vehicle's object
 * to extend or close it. A leg counts as open while its end text is empty. Water entries are named
 * by their index, so they are only appended until a reset empties both lists.
 */
#include "gameplay/vehicles/RideJournal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace MetroSandbox {

namespace {

struct Leg {
    engine::Ref<engine::GameObject> object;
    // Copied at boarding, so the report never has to reach the vehicle, which may be destroyed by
    // then.
    std::string vehicle;
    std::string kind;
    double boardedAt = 0.0;
    double endedAt = -1.0;
    engine::Vector3 from, to, last;
    double distance = 0.0;
    float topSpeed = 0.0f;
    float maxHeight = 0.0f;
    std::string end;  // empty while open
};

struct Swallow {
    double at = 0.0;
    std::string object;
    std::string tag;
    bool vehicleInUse = false;
    bool playerTakenOut = false;
    bool playerSwimming = false;
};

struct Journal {
    std::vector<Leg> legs;
    std::vector<Swallow> water;
};

Journal& Get() {
    static Journal journal;
    return journal;
}

const engine::ResetHooks::Registrar kReset("RideJournal", &RideJournal::Reset);

// Searches from the newest leg back. The pointer leads into the vector, so it must not be kept
// across a push_back.
Leg* Open(const engine::GameObject& vehicle) {
    auto& legs = Get().legs;
    for (auto it = legs.rbegin(); it != legs.rend(); ++it)
        if (it->end.empty() && it->object.get() == &vehicle) return &*it;
    return nullptr;
}

// `v` to `unit` (0.1, 0.01), written as the short decimal it reads as (no -0).
double Round(double v, double unit) {
    // Dividing by a whole scale gives the short decimal: 3 / 10 is 0.3, while 3 * 0.1 is
    // 0.30000000000000004. For -0.04 at unit 0.1 the rounding gives -0, and adding 0.0 makes it 0.
    const double scale = std::round(1.0 / unit);
    return std::round(v * scale) / scale + 0.0;
}

nlohmann::ordered_json Point(const engine::Vector3& p) {
    return nlohmann::ordered_json::array({Round(p.x, 0.1), Round(p.y, 0.1), Round(p.z, 0.1)});
}

}  // namespace

void RideJournal::Boarded(const engine::GameObject& vehicle, const char* kind) {
    // Boarding again without a Left in between closes the earlier leg, so a vehicle has at most
    // one open leg.
    if (Leg* open = Open(vehicle)) {
        open->end = "left";
        open->endedAt = engine::Time::time;
    }
    Leg leg;
    leg.object = const_cast<engine::GameObject*>(&vehicle);
    leg.vehicle = vehicle.name;
    leg.kind = kind;
    leg.boardedAt = engine::Time::time;
    // `last` starts at the boarding point, so the first Moved adds only the way covered since
    // then.
    leg.from = leg.to = leg.last = vehicle.transform().position();
    leg.maxHeight = leg.from.y;
    Get().legs.push_back(std::move(leg));
}

void RideJournal::Moved(const engine::GameObject& vehicle, float speed) {
    Leg* leg = Open(vehicle);
    if (!leg) return;
    const engine::Vector3 p = vehicle.transform().position();
    // Sums the steps, not the straight line: 10 m out and 10 m back gives 20, though `from` and
    // `to` coincide.
    leg->distance += engine::Vector3::Distance(p, leg->last);
    leg->last = leg->to = p;
    // An infinite speed would stay the maximum for the rest of the leg, so non-finite readings are
    // passed over.
    if (std::isfinite(speed)) leg->topSpeed = std::max(leg->topSpeed, speed);
    leg->maxHeight = std::max(leg->maxHeight, p.y);
}

void RideJournal::Left(const engine::GameObject& vehicle, const char* how) {
    Leg* leg = Open(vehicle);
    if (!leg) return;
    leg->to = vehicle.transform().position();
    // Must not be empty, since an empty end marks the leg as still open.
    leg->end = how;
    leg->endedAt = engine::Time::time;
}

int RideJournal::Swallowed(const engine::GameObject& object, const std::string& tag, bool vehicleInUse,
                           bool playerTakenOut) {
    Get().water.push_back({engine::Time::time, object.name, tag, vehicleInUse, playerTakenOut, false});
    return static_cast<int>(Get().water.size()) - 1;
}

void RideJournal::PlayerSwimming(int entry) {
    auto& water = Get().water;
    // Numbers outside the list are ignored, such as -1 or any number just after a reset.
    if (entry >= 0 && entry < static_cast<int>(water.size()))
        water[static_cast<std::size_t>(entry)].playerSwimming = true;
}

int RideJournal::legCount() {
    return static_cast<int>(Get().legs.size());
}

nlohmann::ordered_json RideJournal::ToJson() {
    nlohmann::ordered_json legs = nlohmann::ordered_json::array();
    for (const Leg& leg : Get().legs) {
        nlohmann::ordered_json j;
        j["vehicle"] = leg.vehicle;
        j["kind"] = leg.kind;
        j["boardedAt"] = Round(leg.boardedAt, 0.01);
        // An open leg gets null here, not the -1 it holds.
        j["endedAt"] =
            leg.end.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(Round(leg.endedAt, 0.01));
        j["from"] = Point(leg.from);
        j["to"] = Point(leg.to);
        j["distance"] = Round(leg.distance, 0.1);
        j["topSpeed"] = Round(leg.topSpeed, 0.1);
        j["maxHeight"] = Round(leg.maxHeight, 0.1);
        j["end"] = leg.end.empty() ? (leg.kind == "boat" ? "driving" : "flying") : leg.end;
        legs.push_back(std::move(j));
    }
    nlohmann::ordered_json water = nlohmann::ordered_json::array();
    for (const Swallow& s : Get().water)
        water.push_back({{"at", Round(s.at, 0.01)},
                         {"object", s.object},
                         {"tag", s.tag},
                         {"vehicleInUse", s.vehicleInUse},
                         {"playerTakenOut", s.playerTakenOut},
                         {"playerSwimming", s.playerSwimming}});
    nlohmann::ordered_json out;
    out["legs"] = std::move(legs);
    out["water"] = std::move(water);
    return out;
}

void RideJournal::Reset() {
    Get() = Journal{};
}

}  // namespace MetroSandbox
