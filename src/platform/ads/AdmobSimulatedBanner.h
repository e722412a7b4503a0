#pragma once
// A banner view handed out by AdmobSimulation::CreateBannerView. A load answers after the unit's load delay;
// a filled banner that is visible records an impression and a payment; a scripted click opens the advertiser
// (the game loses focus) and the user comes back a second later.

#include <memory>
#include <mutex>

#include "platform/ads/AdmobContext.h"
#include "platform/ads/IAdmobBannerView.h"

namespace platform {

class AdmobSimulatedBanner : public IAdmobBannerView,
                             public std::enable_shared_from_this<AdmobSimulatedBanner> {
public:
    AdmobSimulatedBanner(std::shared_ptr<AdmobContext> context, std::string adUnitId, AdmobAdSize size,
                         AdmobAdPosition position, std::string viewId);

    void LoadAd(const AdmobAdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    std::optional<AdmobResponseInfo> GetResponseInfo() const override;

    bool visible() const;
    const std::string& viewId() const { return viewId_; }

private:
    Args Describe() const;
    void Answer(int loadNumber, bool filled, AdmobAdError error);
    void RecordImpressionIfDue();  // mutex_ not held
    template <class Raise>
    void Emit(const char* call, Args extra, Raise raise);

    std::shared_ptr<AdmobContext> context_;
    const std::string adUnitId_;
    const AdmobAdSize size_;
    const AdmobAdPosition position_;
    const std::string viewId_;
    mutable std::mutex mutex_;
    bool visible_ = true;
    bool destroyed_ = false;
    bool loaded_ = false;
    bool impressionDone_ = false;
    int loads_ = 0;
};

}  // namespace platform
