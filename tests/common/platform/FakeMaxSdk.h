/*
 * Stands in for the MAX SDK with little behaviour of its own: most calls just leave an entry in
 * the log. The consent flags and the readiness table are the state it holds. Loading an ad does
 * not make it ready and showing one raises no event, so a test plays the SDK's part by calling
 * SetReady and raising the events itself.
 */
#pragma once
// A recording fake of the MAX SDK. Readiness is set by the test; events are raised by the test through the
// public Event members (interstitial, rewarded, appOpen, banner, mrec, sdkInitialized).

#include <map>
#include <string>
#include <utility>

#include "common/platform/CallRecorder.h"
#include "platform/ads/IMaxSdk.h"

namespace platform::testing {

class FakeMaxSdk : public IMaxSdk, public CallRecorder {
public:
    void SetHasUserConsent(bool v) override {
        hasUserConsent = v;
        Record("SetHasUserConsent", {{"value", v}});
    }
    void SetDoNotSell(bool v) override {
        doNotSell = v;
        Record("SetDoNotSell", {{"value", v}});
    }
    void InitializeSdk() override { Record("InitializeSdk"); }
    void ShowMediationDebugger() override { Record("ShowMediationDebugger"); }
    void SetCreativeDebuggerEnabled(bool v) override { Record("SetCreativeDebuggerEnabled", {{"value", v}}); }

    void LoadAd(MaxFullScreenFormat f, const std::string& unit) override { Record("LoadAd", Unit(f, unit)); }
    // Readiness belongs to the pair of format and unit, so one unit id can be ready as one format
    // and not as another. A pair that was never set counts as not ready. The query is logged too,
    // so polling adds entries.
    bool IsAdReady(MaxFullScreenFormat f, const std::string& unit) const override {
        Record("IsAdReady", Unit(f, unit));
        auto it = ready.find({f, unit});
        return it != ready.end() && it->second;
    }
    // Logged whether or not the ad is ready, and the readiness entry stays as it was. Call
    // SetReady with false to imitate an ad being used up.
    void ShowAd(MaxFullScreenFormat f, const std::string& unit) override { Record("ShowAd", Unit(f, unit)); }

    void CreateBanner(const std::string& unit, MaxBannerPosition p, bool adaptive) override {
        Record("CreateBanner", {{"adUnitId", unit}, {"position", ToString(p)}, {"adaptive", adaptive}});
    }
    void ShowBanner(const std::string& unit) override { Record("ShowBanner", {{"adUnitId", unit}}); }
    void HideBanner(const std::string& unit) override { Record("HideBanner", {{"adUnitId", unit}}); }
    void DestroyBanner(const std::string& unit) override { Record("DestroyBanner", {{"adUnitId", unit}}); }
    void CreateMRec(const std::string& unit, MaxBannerPosition p) override {
        Record("CreateMRec", {{"adUnitId", unit}, {"position", ToString(p)}});
    }
    void ShowMRec(const std::string& unit) override { Record("ShowMRec", {{"adUnitId", unit}}); }
    void HideMRec(const std::string& unit) override { Record("HideMRec", {{"adUnitId", unit}}); }
    void DestroyMRec(const std::string& unit) override { Record("DestroyMRec", {{"adUnitId", unit}}); }

    void SetReady(MaxFullScreenFormat f, const std::string& unit, bool isReady) {
        ready[{f, unit}] = isReady;
    }
    // Builds the info to pass along with an event. Network comes before format here, the reverse
    // of the order in MaxAdInfo, so that tests can leave out the format; pass it for anything
    // other than an interstitial.
    static MaxAdInfo Info(std::string unit, double revenue = 0.0015, std::string network = "AppLovin",
                          std::string format = "INTER") {
        return MaxAdInfo{std::move(unit), std::move(format), std::move(network), revenue};
    }

    bool hasUserConsent = false;
    bool doNotSell = false;
    std::map<std::pair<MaxFullScreenFormat, std::string>, bool> ready;

private:
    // The nested braces are name and value pairs, which the JSON library turns into an object,
    // giving the full-screen calls the same two arguments in the log.
    static nlohmann::ordered_json Unit(MaxFullScreenFormat f, const std::string& unit) {
        return {{"format", ToString(f)}, {"adUnitId", unit}};
    }
};

}  // namespace platform::testing
