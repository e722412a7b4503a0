#pragma once
// MaxBanners: the AppLovin MAX banners (standard, medium rectangle, second banner) and their fail-over to
// AdMob.
//
// - Standard banner: shown again when it has loaded and is asked for at the same position; otherwise
//   created anew (the old one destroyed first) at the position asked, adaptive or standard size. Hidden
//   when loaded, destroyed when not.
// - Second banner: the same on its own unit.
// - Medium rectangle: created on every request, destroyed on every hide.
// - Events (loaded, load failed, clicked, revenue paid) arrive on MAX's thread; they reach this object
//   through MainThreadDispatcher. MAX reports the standard and the second banner through the same events;
//   the ad unit tells them apart.
// - Fail-over: when a standard banner or medium rectangle fails to load and ShowAdmobOnMaxFailOver is on,
//   the MAX one is taken down and a request flag is set; the next frame asks AdMob for the same kind with
//   the stored AdMob size and position, unless the game has asked to hide that kind meanwhile. AdMob is
//   started first when it has not been (the request waits for it, at most kAdmobStartWaitSeconds).
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/ads/MaxTypes.h"

namespace platform {
class IMaxSdk;
}

class MaxBanners : public engine::Component {
public:
    static constexpr std::string_view kPlace = "MaxBanner";
    // Longest wait for AdMob to start before a fail-over request is dropped (real seconds).
    static constexpr double kAdmobStartWaitSeconds = 10.0;

    static MaxBanners* Instance();

    bool _isBannerCreated = false;
    bool _isBigBannerCreated = false;
    bool isBannerLoaded = false;
    bool isDoubleBannerLoaded = false;
    int testCounter = 0;
    bool showAdmobBannerOnMaxFailed = false;
    bool showAdmobBigBannerOnMaxFailed = false;

    // True when a new banner was created.
    bool ShowBanner(int position, bool adaptive);
    void showBigBanner(int position);
    void ShowDoubleBanner(int position);
    void hideBanner();
    void hideBigBanner();
    void hideDoubleBanner();

    bool isDoubleBannerCreated() const { return doubleBannerCreated_; }
    bool isBigBannerLoaded() const { return bigBannerLoaded_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void OnBannerLoaded(const std::string& adUnitId, const platform::MaxAdInfo& info);
    void OnBannerLoadFailed(const std::string& adUnitId, const platform::MaxErrorInfo& error);
    void OnBannerClicked(const std::string& adUnitId, const platform::MaxAdInfo& info);
    void OnBannerPaid(const std::string& adUnitId, const platform::MaxAdInfo& info);
    void OnMRecLoaded(const platform::MaxAdInfo& info);
    void OnMRecLoadFailed(const platform::MaxErrorInfo& error);
    void OnMRecClicked(const platform::MaxAdInfo& info);
    void OnMRecPaid(const platform::MaxAdInfo& info);
    // True when AdMob can take a fail-over request now; starts AdMob when it has not been.
    bool AdmobReadyForFailOver();
    void FailOverBanner();
    void FailOverBigBanner();

    static engine::Ref<MaxBanners> instance_;
    bool duplicate_ = false;
    platform::IMaxSdk* subscribedMax_ = nullptr;  // the service the event handlers are on
    bool doubleBannerCreated_ = false;
    bool bigBannerLoaded_ = false;
    double admobWaitSince_ = -1.0;
    std::vector<std::function<void()>> unsubscribe_;
};
