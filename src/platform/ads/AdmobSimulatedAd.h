/*
 * Declares a loaded full-screen ad whose identity is fixed at construction and whose shown and
 * destroyed flags start false; AdmobSimulation creates it only once a filled load is delivered.
 */
#pragma once
// A full-screen ad handed out by AdmobSimulation's load answer.

#include <memory>
#include <mutex>

#include "platform/ads/AdmobContext.h"
#include "platform/ads/IAdmobFullScreenAd.h"

namespace platform {

// Must be owned by a shared_ptr, as Load arranges with make_shared; without such an owner
// shared_from_this throws and weak_from_this is empty.
class AdmobSimulatedAd : public IAdmobFullScreenAd, public std::enable_shared_from_this<AdmobSimulatedAd> {
public:
    AdmobSimulatedAd(std::shared_ptr<AdmobContext> context, AdmobFullScreenFormat format,
                     std::string adUnitId, std::string adId);

    // Reads a const member, so it needs no lock; the same holds for adId().
    AdmobFullScreenFormat format() const override { return format_; }
    bool CanShowAd() const override;
    void Show() override;
    void Show(std::function<void(const AdmobReward&)> onUserEarnedReward) override;
    void Destroy() override;
    std::optional<AdmobResponseInfo> GetResponseInfo() const override;

    const std::string& adId() const { return adId_; }

private:
    void ShowInternal(std::function<void(const AdmobReward&)> onUserEarnedReward, bool withCallback);
    Args Describe() const;

    std::shared_ptr<AdmobContext> context_;
    const AdmobFullScreenFormat format_;
    const std::string adUnitId_;
    const std::string adId_;
    mutable std::mutex mutex_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace platform
