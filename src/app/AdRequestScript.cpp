/*
 * Turns debug ad request strings into timed calls on the ad SDK and records how each one ended.
 * FromOptions runs the strings through Parse and keeps the valid ones, and the constructor wraps
 * those in entries. Tick hands each due entry to Send once, and the SDK's completed or failed
 * action later writes the outcome that Report reads. Actions find their entry by index, which
 * holds because entries_ gets no additions or removals after construction.
 */
#include "app/AdRequestScript.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

namespace app {

namespace {

constexpr const char* kSubPlacement = "Debug_Request";

// The array index is cast straight to the enum, so kPlaceholderNames must list the names in the
// order of the Placeholders values.
std::optional<Placeholders> PlacementNamed(const std::string& name) {
    for (std::size_t i = 0; i < kPlaceholderNames.size(); ++i) {
        if (kPlaceholderNames[i] == name) return static_cast<Placeholders>(i);
    }
    return std::nullopt;
}

}  // namespace

bool AdRequestScript::Parse(const std::string& text, Request& out, std::string& error) {
    const std::size_t colon = text.find(':');
    const std::size_t at = text.rfind('@');
    if (colon == std::string::npos || at == std::string::npos || at < colon) {
        error = "--ad-request '" + text + "': expected FORMAT:PLACEMENT@SECONDS";
        return false;
    }
    // The fields are filled before they are checked, so after a false return `out` may hold
    // rejected values and must not be used.
    out.format = text.substr(0, colon);
    out.placement = text.substr(colon + 1, at - colon - 1);
    const std::string seconds = text.substr(at + 1);
    if (out.format != "rewarded" && out.format != "interstitial" && out.format != "rvinter") {
        error = "--ad-request '" + text + "': the format is one of rewarded, interstitial, rvinter";
        return false;
    }
    if (!PlacementNamed(out.placement)) {
        std::string names;
        for (std::string_view name : kPlaceholderNames)
            names += (names.empty() ? "" : ", ") + std::string(name);
        error = "--ad-request '" + text + "': unknown placement '" + out.placement + "' (" + names + ")";
        return false;
    }
    char* end = nullptr;
    const double value = std::strtod(seconds.c_str(), &end);
    // The end check refuses trailing text such as "5s". Empty text needs its own test because
    // strtod stops at the terminator there too and yields 0. isfinite refuses "inf" and "nan",
    // which strtod accepts.
    if (seconds.empty() || end == nullptr || *end != '\0' || !std::isfinite(value) || value < 0.0) {
        error = "--ad-request '" + text + "': the time is a number of seconds >= 0";
        return false;
    }
    out.at = value;
    return true;
}

std::vector<AdRequestScript::Request> AdRequestScript::FromOptions(const std::vector<std::string>& values) {
    std::vector<Request> requests;
    for (const std::string& text : values) {
        Request request;
        std::string error;
        if (Parse(text, request, error)) {
            requests.push_back(std::move(request));
        } else {
            // A bad value is logged and dropped; the others still run.
            engine::Debug::LogError("ruzo: " + error);
        }
    }
    return requests;
}

AdRequestScript::AdRequestScript(std::vector<Request> requests) {
    for (Request& request : requests) {
        Entry entry;
        entry.request = std::move(request);
        entries_.push_back(std::move(entry));
    }
}

AdRequestScript::~AdRequestScript() {
    *alive_ = false;  // an action that comes after the run has no report to go to
}

void AdRequestScript::Tick(double now) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The small tolerance absorbs rounding in summed frame times: a request for 1.0 still goes
        // out when the clock reads 0.9999999999, not one frame later.
        if (!entries_[i].sent && entries_[i].request.at <= now + 1e-9) Send(i, now);
    }
}

void AdRequestScript::Send(std::size_t index, double now) {
    Entry& entry = entries_[index];
    // Marked before the SDK is called, so a request is tried only once, even when there is no SDK
    // to take it.
    entry.sent = true;
    engine::Debug::Log("ruzo: debug ad request " + entry.request.format + ":" + entry.request.placement);
    Yieldra* sdk = Yieldra::Instance();
    if (sdk == nullptr) return;  // skipped: no SDK this run
    // The actions can outlive this object. They hold only a weak pointer, so they don't keep the
    // token alive, and it expires when the member alive_ is destroyed.
    std::weak_ptr<bool> alive = alive_;
    auto settle = [this, alive, index](const char* outcome) -> std::function<void()> {
        return [this, alive, index, outcome] {
            // Must come before any use of `this`, which dangles once the script is gone.
            if (alive.expired()) return;
            Entry& e = entries_[index];
            // The first outcome stands; a later one is logged as an error and changes nothing in
            // the report.
            if (!e.outcome.empty()) {
                engine::Debug::LogError("ruzo: debug ad request " + e.request.format + ":" +
                                        e.request.placement + " had a second outcome (" + outcome +
                                        " after " + e.outcome + ")");
                return;
            }
            e.outcome = outcome;
            e.outcomeAt = engine::Time::Realtime();
            engine::Debug::Log("ruzo: debug ad request " + e.request.format + ":" + e.request.placement +
                               " " + outcome);
        };
    };
    // Dereferenced unchecked: the placement must have passed Parse, as it has for requests built
    // by FromOptions.
    const Placeholders placement = *PlacementNamed(entry.request.placement);
    (void)now;
    if (entry.request.format == "rewarded") {
        sdk->showRewardedVideoAds(placement, kSubPlacement, settle("completed"), settle("failed"));
    } else if (entry.request.format == "interstitial") {
        sdk->ShowInterestitialFor(placement, kSubPlacement, settle("completed"), settle("failed"));
    } else {
        sdk->showRVInter(placement, kSubPlacement, settle("completed"), settle("failed"));
    }
}

nlohmann::ordered_json AdRequestScript::Report() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Entry& e : entries_) {
        nlohmann::ordered_json item;
        item["format"] = e.request.format;
        item["placement"] = e.request.placement;
        item["requestedAt"] = e.request.at;
        // An empty outcome covers requests never due, sent without an SDK, or still unanswered.
        item["outcome"] = e.outcome.empty() ? std::string("skipped") : e.outcome;
        // Rounded to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
        item["at"] = e.outcome.empty() ? nlohmann::ordered_json(nullptr)
                                       : nlohmann::ordered_json(std::round(e.outcomeAt * 1000.0) / 1000.0);
        list.push_back(std::move(item));
    }
    return list;
}

}  // namespace app
