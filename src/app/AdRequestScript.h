#pragma once
// AdRequestScript: the `ruzo autoplay --ad-request "FORMAT:PLACEMENT@SECONDS"` debug requests. Each one
// asks the SDK facade for one ad at a virtual time, as game code would: `rewarded` through
// showRewardedVideoAds, `interstitial` through ShowInterestitial (with a failed action, so a failure is told
// from a close), `rvinter` through showRVInter; PLACEMENT is a placement name ("GamePlay", "Menu", ...) and
// the sub-placement is "Debug_Request". Their outcomes go into the report as
//   "adRequests": [{"format", "placement", "requestedAt", "outcome": "completed" | "failed" | "skipped",
//   "at"}]
// "skipped" means neither action ran by the end of the run (no SDK, or the ad was still on screen); its "at"
// is null. Each outcome is also logged ("ruzo: debug ad request rewarded:GamePlay completed"), which is how
// `ruzo play` reports them. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class AdRequestScript {
public:
    struct Request {
        std::string format;     // "rewarded", "interstitial", "rvinter"
        std::string placement;  // a placement name
        double at = 0.0;        // virtual seconds
    };

    // The requests of the option values (the command line has checked them).
    static std::vector<Request> FromOptions(const std::vector<std::string>& values);

    // Parses one option value; false with `error` set (naming the value) when it is not
    // FORMAT:PLACEMENT@SECONDS with a known format and placement and a finite, non-negative time.
    static bool Parse(const std::string& text, Request& out, std::string& error);

    explicit AdRequestScript(std::vector<Request> requests);
    ~AdRequestScript();

    // Sends every request that is due at virtual time `now` (call once per frame).
    void Tick(double now);
    nlohmann::ordered_json Report() const;
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        Request request;
        bool sent = false;
        std::string outcome;  // empty: none yet
        double outcomeAt = 0.0;
    };
    void Send(std::size_t index, double now);

    std::vector<Entry> entries_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
