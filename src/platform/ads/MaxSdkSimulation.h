#pragma once
// The simulated AppLovin MAX SDK, scripted by the scenario's "max" section. Every event arrives on the worker
// thread.
//
// - InitializeSdk raises sdkInitialized once, initDelay after the first call ("init": "fail" reports an
//   unsuccessful configuration); a null delay never answers.
// - A full-screen load answers once after the unit's loadDelay: loaded (the unit fills and the network was
//   reachable) or loadFailed. A loaded unit is ready until it is shown. A load while one is in flight or
//   ready is ignored, as MAX does.
// - A shown ad plays through FullScreenPresenter; showing a unit that is not ready raises displayFailed.
// - A created banner or MREC loads by itself; once it is both loaded and shown it pays its revenue once.
//   While loaded and shown it is on the banner board (SetBannerBoard), where a user's click does what a
//   scripted click does: the clicked event, and the advertiser takes the focus for a second.

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/ads/BannerBoard.h"
#include "platform/ads/FullScreenPresenter.h"
#include "platform/ads/IMaxSdk.h"

namespace platform {

class MaxSdkSimulation : public IMaxSdk {
public:
    MaxSdkSimulation(ServiceRuntime& runtime, FullScreenPresenter& presenter, const Scenario::Max& script,
                     std::string sdkKey);
    ~MaxSdkSimulation() override;

    void SetHasUserConsent(bool hasUserConsent) override;
    void SetDoNotSell(bool doNotSell) override;
    void InitializeSdk() override;
    void ShowMediationDebugger() override;
    void SetCreativeDebuggerEnabled(bool enabled) override;

    void LoadAd(MaxFullScreenFormat format, const std::string& adUnitId) override;
    bool IsAdReady(MaxFullScreenFormat format, const std::string& adUnitId) const override;
    void ShowAd(MaxFullScreenFormat format, const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, MaxBannerPosition position, bool adaptive) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void CreateMRec(const std::string& adUnitId, MaxBannerPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void DestroyMRec(const std::string& adUnitId) override;

    // Banners created from now on show themselves on `board` (not owned; it must outlive this).
    void SetBannerBoard(BannerBoard* board);

private:
    struct FullScreenUnit {
        bool loading = false;
        bool ready = false;
    };
    struct BannerUnit {
        int generation = 0;
        bool visible = false;
        bool loaded = false;
        bool paid = false;
        bool away = false;  // the user is at the advertiser after a click
        OnScreenBanner::Id boardId = 0;
    };
    using UnitKey = std::pair<MaxFullScreenFormat, std::string>;

    void Log(const char* call, const Args& args) const { runtime_.log().Write("max", call, args); }
    MaxAdInfo Info(const std::string& format, const std::string& adUnitId) const;
    void CreateView(bool isMrec, const std::string& adUnitId, MaxBannerPosition position, bool adaptive);
    void SetViewVisible(bool isMrec, const std::string& adUnitId, bool visible);
    void DestroyView(bool isMrec, const std::string& adUnitId);
    void PayViewIfDue(bool isMrec, const std::string& adUnitId);  // mutex_ not held
    // The user clicks the view of that generation (ignored when it is not loaded and shown).
    void ClickView(bool isMrec, const std::string& adUnitId, int generation);
    void UpdateBoard(const BannerUnit& unit) const;  // mutex_ held

    ServiceRuntime& runtime_;
    FullScreenPresenter& presenter_;
    const Scenario::Max script_;
    const std::string sdkKey_;
    mutable std::mutex mutex_;
    bool initializeCalled_ = false;
    bool hasUserConsent_ = false;
    bool doNotSell_ = false;
    std::map<UnitKey, FullScreenUnit> units_;
    std::map<std::string, BannerUnit> banners_;
    std::map<std::string, BannerUnit> mrecs_;
    int generations_ = 0;
    BannerBoard* board_ = nullptr;
};

}  // namespace platform
