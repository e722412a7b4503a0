#pragma once
// A banner view of the AdMob network. Created by IAdmob::CreateBannerView; the creator holds it. Its events
// arrive on a network thread, or on the main thread once IAdmob::SetRaiseAdEventsOnMainThread(true) was
// called. After Destroy() a view does nothing and raises no more events.

#include <optional>

#include "platform/Event.h"
#include "platform/ads/AdmobTypes.h"

namespace platform {

class IAdmobBannerView {
public:
    virtual ~IAdmobBannerView() = default;

    virtual void LoadAd(const AdmobAdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    // Empty before a successful load, or when the network cannot give it.
    virtual std::optional<AdmobResponseInfo> GetResponseInfo() const = 0;

    Event<> loaded;
    Event<const AdmobAdError&> loadFailed;
    // Opened: the user clicked the banner and left for the advertiser; closed: the user came back.
    Event<> opened;
    Event<> closed;
    Event<> clicked;
    Event<> impression;
    Event<const AdmobAdValue&> paid;
};

}  // namespace platform
