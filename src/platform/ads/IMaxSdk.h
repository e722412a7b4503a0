#pragma once
// The AppLovin MAX SDK as the SDK uses it. All of its events arrive on a worker thread. Ad units are named by
// their identifier; each event names the unit it is about.

#include <string>

#include "platform/Event.h"
#include "platform/ads/MaxTypes.h"

namespace platform {

// Events of one full-screen format (interstitial, rewarded or app-open), for every unit of that format.
struct MaxFullScreenEvents {
    Event<const std::string&, const MaxAdInfo&> loaded;
    Event<const std::string&, const MaxErrorInfo&> loadFailed;
    Event<const std::string&, const MaxAdInfo&> displayed;
    Event<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> displayFailed;
    Event<const std::string&, const MaxAdInfo&> hidden;
    Event<const std::string&, const MaxAdInfo&> clicked;
    // Rewarded units only.
    Event<const std::string&, const MaxReward&, const MaxAdInfo&> receivedReward;
    Event<const std::string&, const MaxAdInfo&> revenuePaid;
};

// Events of banners (standard and second banners share them) or of medium rectangles.
struct MaxBannerEvents {
    Event<const std::string&, const MaxAdInfo&> loaded;
    Event<const std::string&, const MaxErrorInfo&> loadFailed;
    Event<const std::string&, const MaxAdInfo&> clicked;
    Event<const std::string&, const MaxAdInfo&> revenuePaid;
};

class IMaxSdk {
public:
    virtual ~IMaxSdk() = default;

    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    // Answered once through sdkInitialized.
    virtual void InitializeSdk() = 0;
    virtual void ShowMediationDebugger() = 0;
    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;

    virtual void LoadAd(MaxFullScreenFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(MaxFullScreenFormat format, const std::string& adUnitId) const = 0;
    virtual void ShowAd(MaxFullScreenFormat format, const std::string& adUnitId) = 0;

    // A created banner loads by itself and reports through `banner`.
    virtual void CreateBanner(const std::string& adUnitId, MaxBannerPosition position, bool adaptive) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual void CreateMRec(const std::string& adUnitId, MaxBannerPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;
    virtual void DestroyMRec(const std::string& adUnitId) = 0;

    MaxFullScreenEvents& events(MaxFullScreenFormat format) {
        switch (format) {
            case MaxFullScreenFormat::Interstitial:
                return interstitial;
            case MaxFullScreenFormat::Rewarded:
                return rewarded;
            case MaxFullScreenFormat::AppOpen:
                return appOpen;
        }
        return interstitial;
    }

    Event<const MaxSdkConfiguration&> sdkInitialized;
    MaxFullScreenEvents interstitial;
    MaxFullScreenEvents rewarded;
    MaxFullScreenEvents appOpen;
    MaxBannerEvents banner;
    MaxBannerEvents mrec;
};

}  // namespace platform
