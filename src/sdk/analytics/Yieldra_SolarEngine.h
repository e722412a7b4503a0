#pragma once
// Yieldra_SolarEngine: the SDK's bridge to the SolarEngine attribution service. It starts the service (with
// the user's kids-app mode and consent), hands it every ad payment as an impression record with its eCPM
// (revenue x A_Factor x 1000, one impression), and subscribes to Firebase's messaging token once Firebase's
// dependencies are resolved.
//
// A scene component; the SDK object's "Yieldra_SolarEngine" child carries it and the SDK activates that child
// when SolarEngine is enabled (Yieldra::InitializeAppsFlyer). The first one created registers itself and
// survives scene loads; a later one destroys its own object. Instance() falls back on the first one among
// the loaded scene objects, and then on a new object of that name.
//
// A missing application key never stops the game: the error is logged and attribution stays off.
//
// SolarEngine answers (initialisation, attribution) arrive on a worker thread; they reach this object
// through MainThreadDispatcher. Everything else is main-thread only.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/ads/AdmobTypes.h"
#include "platform/ads/MaxTypes.h"
#include "platform/analytics/IFirebase.h"
#include "sdk/analytics/AnalyticsEnums.h"

class Yieldra_SolarEngine : public engine::Component {
public:
    static constexpr std::string_view kPlace = "Yieldra_SolarEngine";

    // The registered bridge; else the first one among the loaded scene objects; else a new scene object
    // named "Yieldra_SolarEngine" with the component. Null only when no scene exists to put one in.
    static Yieldra_SolarEngine* Instance();
    // The registered bridge without a lookup (null when none).
    static Yieldra_SolarEngine* Current();

    bool SolarInit_Sent = false;      // the initialisation was asked for
    bool ObjAddedToScene = false;     // the component was created as a scene object and registered
    bool isSolarInitialized = false;  // SolarEngine reported success or an attribution result

    void Awake() override;
    void OnDestroy() override;

    void initSolarEngine();
    // Subscribes to Firebase Cloud Messaging's token notification (the token itself is not used).
    void setFirebaseMessagingToken();
    void trackMaxRevenue(const platform::MaxAdInfo& info, AdFormats format);
    void trackAdmobRevenue(const platform::AdmobAdValue& value, AdFormats format);
    // SolarEngine's ad type code of a format: Banner 5, MedRect 10, OpenAd 2, Interestitial 3,
    // RewardedVideo 1, RewardedInterestitial 4, NativeAds 6, anything else 0.
    static int getAdType(AdFormats format);

    // The service's answers (main thread).
    void onInitCallback(int code);
    void attributionCallback(int code, const std::map<std::string, std::string>& data);
    void OnTokenReceived();

    // The start-up is over: initialised, or it cannot happen in this process (no key, refused, failed).
    bool hasSettled() const { return isSolarInitialized || gaveUp_; }

private:
    static engine::Ref<Yieldra_SolarEngine> instance_;
    bool duplicate_ = false;
    bool gaveUp_ = false;
    platform::IFirebase::ListenerId tokenListener_ = 0;
    platform::IFirebase* tokenSource_ = nullptr;
};
