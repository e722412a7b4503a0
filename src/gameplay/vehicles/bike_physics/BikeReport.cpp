/*
 * Gathers riding figures in one Stats object shared by all the static methods, so the totals run
 * across every bike until Reset. Sample adds up the per-frame quantities, while the Record methods
 * count single events or append them with the game time. ToJson only reads: it rounds the figures
 * and turns speeds from m/s into km/h, so calling it does not disturb the run.
 */
#include "gameplay/vehicles/bike_physics/BikeReport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MotoDyn {

namespace {

struct Event {
    double at = 0.0;
    engine::Vector3 position;
    float speed = 0.0f;
};

struct Stats {
    int rides = 0;
    double seconds = 0.0;
    double distance = 0.0;
    float topSpeed = 0.0f;
    int maxGear = 0;
    int gearChanges = 0;
    float maxLean = 0.0f;
    int wheelies = 0;
    double wheelieSeconds = 0.0;
    float maxWheelie = 0.0f;
    double airSeconds = 0.0;
    int skidMarks = 0;
    std::vector<Event> crashes;
    std::vector<Event> standUps;
    std::vector<engine::Vector3> path;
    // Far in the past, so the first sample after a reset stores a path point at once.
    double lastPathAt = -1e9;
    // The previous sample's wheelie state, needed to count a wheelie once rather than once per
    // frame.
    bool wasWheelie = false;
    bool seen = false;
};

// A local static is built on first use, so the object exists even for a call made while other
// statics are still being initialised.
Stats& S() {
    static Stats stats;
    return stats;
}

const engine::ResetHooks::Registrar kReset("BikeReport", &BikeReport::Reset);

// Rounds to the nearest multiple of unit: 604.13 with unit 0.1 gives 604.1.
double Round(double v, double unit) {
    return std::round(v / unit) * unit;
}

nlohmann::ordered_json Point(const engine::Vector3& p) {
    return nlohmann::ordered_json::array({Round(p.x, 0.01), Round(p.y, 0.01), Round(p.z, 0.01)});
}

}  // namespace

void BikeReport::RecordRide() {
    ++S().rides;
    S().seen = true;
}

void BikeReport::Sample(const MotoDynController& bike, float dt) {
    Stats& s = S();
    s.seen = true;
    // The magnitude covers all three axes, so sideways sliding and falling count towards speed and
    // distance too.
    const float speed = bike.localBikeVelocity().magnitude();
    s.seconds += dt;
    s.distance += speed * dt;
    s.topSpeed = std::max(s.topSpeed, speed);
    s.maxLean = std::max(s.maxLean, std::fabs(bike.currentLeanAngle()));
    if (!bike.bikeIsGrounded()) s.airSeconds += dt;
    const bool wheelie = bike.isDoingWheelie();
    if (wheelie) {
        s.wheelieSeconds += dt;
        if (!s.wasWheelie) ++s.wheelies;
        // Nose-up pitch is a negative x angle, which Euler angles may give as its equivalent near
        // 360. DeltaAngle brings it back to a signed value: 331 becomes -29, and the negation
        // records 29 degrees.
        if (engine::Transform* pivot = bike.bikeReferences.WheelieTransform.get())
            s.maxWheelie =
                std::max(s.maxWheelie, -engine::Mathf::DeltaAngle(0.0f, pivot->localEulerAngles().x));
    }
    // Updated after the count above; set earlier, it would hide the start of each wheelie.
    s.wasWheelie = wheelie;
    const double now = engine::Time::time;
    if (now - s.lastPathAt >= 2.0) {
        s.lastPathAt = now;
        s.path.push_back(bike.transform().position());
    }
}

// The highest gear is learnt only from changes, so a ride without one reports 0.
void BikeReport::RecordGearChange(int gear) {
    ++S().gearChanges;
    S().maxGear = std::max(S().maxGear, gear);
}

void BikeReport::RecordCrash(const engine::Vector3& position, float speed) {
    S().crashes.push_back({engine::Time::time, position, speed});
    S().seen = true;
}

void BikeReport::RecordStandUp(const engine::Vector3& position) {
    S().standUps.push_back({engine::Time::time, position, 0.0f});
}

void BikeReport::RecordSkidMark() {
    ++S().skidMarks;
}

bool BikeReport::Seen() {
    return S().seen;
}

void BikeReport::Reset() {
    // Replacing the whole object also clears the seen flag and the path timer.
    S() = Stats{};
}

nlohmann::ordered_json BikeReport::ToJson() {
    const Stats& s = S();
    nlohmann::ordered_json j;
    j["rides"] = s.rides;
    j["seconds"] = Round(s.seconds, 0.01);
    j["distance"] = Round(s.distance, 0.1);
    // For example, 19.8 m/s gives 71.28, written as 71.3.
    j["topSpeedKmh"] = Round(s.topSpeed * 3.6, 0.1);
    j["maxGear"] = s.maxGear;
    j["gearChanges"] = s.gearChanges;
    j["maxLeanDeg"] = Round(s.maxLean, 0.1);
    j["wheelies"] = s.wheelies;
    j["wheelieSeconds"] = Round(s.wheelieSeconds, 0.01);
    j["maxWheelieDeg"] = Round(s.maxWheelie, 0.1);
    j["airSeconds"] = Round(s.airSeconds, 0.01);
    j["skidMarks"] = s.skidMarks;
    // Stand-ups share the Event type but carry no speed, so the flag leaves that key out for them.
    auto events = [](const std::vector<Event>& list, bool withSpeed) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const Event& e : list) {
            nlohmann::ordered_json entry;
            entry["at"] = Round(e.at, 0.01);
            entry["position"] = Point(e.position);
            if (withSpeed) entry["speedKmh"] = Round(e.speed * 3.6, 0.1);
            out.push_back(std::move(entry));
        }
        return out;
    };
    j["crashes"] = events(s.crashes, true);
    j["standUps"] = events(s.standUps, false);
    nlohmann::ordered_json path = nlohmann::ordered_json::array();
    // The path keeps only x and z, at a tenth of a unit, which gives a compact ground track.
    for (const engine::Vector3& p : s.path)
        path.push_back(nlohmann::ordered_json::array({Round(p.x, 0.1), Round(p.z, 0.1)}));
    j["path"] = std::move(path);
    return j;
}

}  // namespace MotoDyn
