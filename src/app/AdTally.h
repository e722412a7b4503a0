#pragma once
// AdTally: the ads a run showed and what they paid, per format, read from the ad networks' own answers as
// they pass through the service log (so it holds whatever the SDK's analytics did with them, and keeps no
// lines). A full-screen ad counts as shown when its network reports it on screen (MAX "onAdDisplayed",
// AdMob "onAdFullScreenContentOpened"); a banner when its impression is recorded (AdMob
// "onBannerImpression") or paid (MAX "onBannerRevenuePaid", "onMRecRevenuePaid"). Revenue is in US dollars.
// Formats: "interstitial", "rewarded", "rewardedInterstitial", "appOpen", "banner", "mrec".
//
// Thread-safe: the networks answer on worker threads as well as the main thread.

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

class AdTally {
public:
    // One service-log line (the ServiceLog observer's signature).
    void Observe(std::string_view service, std::string_view call, const nlohmann::ordered_json& args);

    // {"<format>": {"shown", "revenueUsd"}, ..., "total": {"shown", "revenueUsd"}}; formats in name order.
    nlohmann::ordered_json ToJson() const;

private:
    struct Format {
        long shown = 0;
        double revenueUsd = 0.0;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Format> formats_;
};

}  // namespace app
