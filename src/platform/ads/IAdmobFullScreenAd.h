#pragma once
// A loaded full-screen AdMob ad: interstitial, rewarded, rewarded interstitial or app-open. Handed out once
// by the load answer of IAdmob::Load; usable for one show. Events arrive as IAdmobBannerView's do.

#include <functional>
#include <optional>

#include "platform/Event.h"
#include "platform/ads/AdmobTypes.h"

namespace platform {

class IAdmobFullScreenAd {
public:
    virtual ~IAdmobFullScreenAd() = default;

    virtual AdmobFullScreenFormat format() const = 0;
    // True while the ad is loaded, not yet shown and not destroyed.
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    // The rewarded kinds call onUserEarnedReward when the user has earned the reward; for interstitial and
    // app-open ads it is the same as Show().
    virtual void Show(std::function<void(const AdmobReward&)> onUserEarnedReward) = 0;
    virtual void Destroy() = 0;
    virtual std::optional<AdmobResponseInfo> GetResponseInfo() const = 0;

    Event<> opened;
    Event<> closed;
    Event<const AdmobAdError&> failedToShow;
    Event<> impression;
    Event<> clicked;
    Event<const AdmobAdValue&> paid;
};

}  // namespace platform
