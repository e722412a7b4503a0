#pragma once
// The AdMob ad network as the SDK uses it.
//
// Threads: every answer and event (initialisation, load answers, ad events) arrives on a network thread
// unless SetRaiseAdEventsOnMainThread(true) was called before, in which case it arrives on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdmobTypes.h"
#include "platform/ads/IAdmobBannerView.h"
#include "platform/ads/IAdmobFullScreenAd.h"

namespace platform {

// Answered once: the ad, or no ad and the error.
using AdmobLoadCallback =
    std::function<void(std::shared_ptr<IAdmobFullScreenAd> ad, const std::optional<AdmobAdError>& error)>;

class IAdmob {
public:
    virtual ~IAdmob() = default;

    virtual void SetRequestConfiguration(const AdmobRequestConfiguration& configuration) = 0;
    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    // Answered once; an empty status means the initialisation failed.
    virtual void Initialize(
        std::function<void(const std::optional<AdmobInitializationStatus>&)> onComplete) = 0;

    virtual std::shared_ptr<IAdmobBannerView> CreateBannerView(const std::string& adUnitId,
                                                               const AdmobAdSize& size,
                                                               AdmobAdPosition position) = 0;
    // The anchored adaptive banner size for the current orientation; AdmobAdSize::kFullWidth for the full
    // screen width.
    virtual AdmobAdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) = 0;

    virtual void Load(AdmobFullScreenFormat format, const std::string& adUnitId,
                      const AdmobAdRequest& request, AdmobLoadCallback onLoaded) = 0;
};

}  // namespace platform
