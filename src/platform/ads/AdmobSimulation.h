#pragma once
// The simulated AdMob network, scripted by the scenario's "admob" section.
//
// - Initialize answers once after initDelay: with a status for "init": "ok", without one for "fail"; a null
//   delay never answers.
// - Loads answer once after the unit's loadDelay with an ad when the unit fills and the network is reachable,
//   otherwise with an error (the unit's loadError; "Network Error" offline).
// - Shown ads play through FullScreenPresenter with the unit's duration, reward, revenue and event order.
// - Every answer and event arrives on the worker thread until SetRaiseAdEventsOnMainThread(true), on the main
//   thread after it.
// - Banner views put themselves on the banner board (SetBannerBoard) while they are loaded and shown, and a
//   click there does what a scripted click does.

#include <memory>
#include <string>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/ads/AdmobContext.h"
#include "platform/ads/FullScreenPresenter.h"
#include "platform/ads/IAdmob.h"

namespace platform {

class AdmobSimulation : public IAdmob {
public:
    AdmobSimulation(ServiceRuntime& runtime, FullScreenPresenter& presenter, const Scenario::Admob& script,
                    int screenWidthDp, std::string appId);
    ~AdmobSimulation() override;

    void SetRequestConfiguration(const AdmobRequestConfiguration& configuration) override;
    void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
    void Initialize(std::function<void(const std::optional<AdmobInitializationStatus>&)> onComplete) override;
    std::shared_ptr<IAdmobBannerView> CreateBannerView(const std::string& adUnitId, const AdmobAdSize& size,
                                                       AdmobAdPosition position) override;
    AdmobAdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) override;
    void Load(AdmobFullScreenFormat format, const std::string& adUnitId, const AdmobAdRequest& request,
              AdmobLoadCallback onLoaded) override;

    const AdmobRequestConfiguration& requestConfiguration() const { return configuration_; }
    // Banner views created from now on show themselves on `board` (not owned; it must outlive this).
    void SetBannerBoard(BannerBoard* board) { context_->board = board; }

private:
    std::shared_ptr<AdmobContext> context_;
    std::string appId_;
    AdmobRequestConfiguration configuration_;
    bool initializeCalled_ = false;
    std::optional<double> initDoneAt_;
};

}  // namespace platform
