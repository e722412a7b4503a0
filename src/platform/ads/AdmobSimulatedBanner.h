#pragma once
// A banner view handed out by AdmobSimulation::CreateBannerView. A load answers after the unit's load delay;
// a filled banner that is visible records an impression and a payment; a click (scripted, or the user's on
// the banner board) opens the advertiser (the game loses focus) and the user comes back a second later.
//
// While it is loaded, shown and not destroyed the view is on the simulation's banner board, at its position
// and size.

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
    ~AdmobSimulatedBanner() override;

    void LoadAd(const AdmobAdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    std::optional<AdmobResponseInfo> GetResponseInfo() const override;

    bool visible() const;
    // Puts the view on the banner board (off screen until loaded). Called once by the creator.
    void AttachToBoard();
    // The user clicks the banner: clicked and opened now, the advertiser takes the focus for a second, then
    // closed. Nothing happens unless the view is loaded and shown.
    void ClickThrough();
    const std::string& viewId() const { return viewId_; }

private:
    Args Describe() const;
    void Answer(int loadNumber, bool filled, AdmobAdError error);
    void RecordImpressionIfDue();  // mutex_ not held
    void UpdateBoard();            // mutex_ not held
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
    bool away_ = false;  // the user is at the advertiser after a click
    int loads_ = 0;
    OnScreenBanner::Id boardId_ = 0;
};

}  // namespace platform
