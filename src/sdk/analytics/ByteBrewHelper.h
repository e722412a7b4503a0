#pragma once
// ByteBrewHelper: the SDK's adapter to the ByteBrew analytics service.
//
// FirebaseManager hands it every game and ad event it logs (IByteBrewBridge); the bridge turns them into
// ByteBrew custom events whose parameters are all strings, keeps its own level timer and per-level counts of
// paid interstitials and rewarded ads, reports paid ads as tracked ad events, and fetches ByteBrew's remote
// configuration with a bounded retry.
//
// A scene component on the SDK object's "ByteBrewHelper" child, which the SDK activates when the main menu
// becomes active and ByteBrew is enabled (Yieldra::InitializeByteBrew). The first instance is Instance();
// a later one destroys its object. While enabled it is FirebaseManager's ByteBrew bridge.
//
//   start ............ the service is initialised, then the remote configuration is fetched
//   readiness ........ isByteBrewInitialized(): the service's answer; a service that is not initialised is
//                      asked to initialise again and the answer is false, so a ByteBrew that never starts
//                      costs one call per event and never holds anything up
//   remote config .... once the service is ready: one subscription to its remote-configs-updated notice (a
//                      worker-thread notice, brought to the main thread by MainThreadDispatcher), which runs
//                      customRemoteValuesMethod; before that: a retry every 3 real seconds while the network
//                      is reachable, at most 11 retries in the process (retryCounter <= 10 before each)
//   level events ..... LevelStart restarts the level timer and the ad counts; failed, completed and skipped
//                      levels report the time and counts since then
//   ad events ........ only while Yieldra::EnableByteBrew and FirebaseManager::SendRevDataToBB are both on
//
// Every operation first checks Yieldra::EnableByteBrew (off: a warning naming the operation, nothing else),
// and catches everything it might throw ("Error in BB <operation> <message>"). The calling place of all lines
// is "ByteBrewHelper". Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "sdk/analytics/IByteBrewBridge.h"

namespace platform {
class IByteBrew;
}

class ByteBrewHelper : public engine::Component, public IByteBrewBridge {
public:
    static constexpr const char* kPlace = "ByteBrewHelper";
    // Remote-configuration retries: every kRetrySeconds real seconds while retryCounter <= kMaxRetryCounter.
    static constexpr float kRetrySeconds = 3.0f;
    static constexpr int kMaxRetryCounter = 10;

    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static ByteBrewHelper* Instance();

    int totalInterestitialAds = 0;  // paid interstitials in the current level
    int totalRewardedVideoAds = 0;  // paid rewarded videos and rewarded interstitials in the current level
    int currentLevelNumber = -1;
    std::string currentLevelType = "Default";
    std::string currentLevelStatus = "Default";
    double LevelStartTime = 0.0;  // Unix seconds of the last level start (creation time until then)
    int retryCounter = 0;
    std::function<void()> customRemoteValuesMethod;
    engine::Coroutine CR_retryConfig;

    // Seconds, with the fraction, from LevelStartTime to now.
    double TimeTakenInSeconds() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- IByteBrewBridge
    void logEvent(const std::string& eventName) override;
    void logCustomEvent(const std::string& eventName, const std::string& parameterName,
                        const std::string& parameterValue) override;
    void logLevelProgression(LevelStatus levelStatus, LevelType levelType, int levelNumber,
                             LevelFailReason levelFailReason) override;
    void logPowerUpUsage(PowerUpNames powerUpNameStandardized,
                         const std::string& powerUpNameAsPerGame) override;
    void logAdmobData(AdStatus adStatus, AdFormats adFormat, const std::string& placeholderName,
                      const std::string& subplaceholder,
                      const std::optional<platform::AdmobAdValue>& admobData, bool failedToShowIsNull,
                      bool canShowAdmobAd) override;
    void logMaxAdData(AdStatus adStatus, AdFormats adFormat, const std::string& placeholderName,
                      const std::string& subplaceholder,
                      const std::optional<platform::MaxAdInfo>& maxAdData) override;
    void LogAdShowRequestedData(AdFormats adFormat, const std::string& placeholderName,
                                const std::string& subplaceholder, const std::string& adPlatform) override;
    void setRemoteConfigOnSuccess(std::function<void()> hook) override;

    // ---- readiness, counters, remote configuration
    bool isByteBrewInitialized();
    // Counts a paid ad of `format` in the current level (rewarded kinds and interstitials only).
    void AdWatched(AdFormats format);
    void ResetAds();
    void fetchByteBrewRemoteConfig();

private:
    engine::Routine RetryRemoteConfig();
    void OnRemoteConfigsUpdated();
    // False (with the warning that names `operation`) when ByteBrew is switched off in the SDK object.
    bool Enabled(const char* operation) const;
    // False (with the warning for `what`) unless ByteBrew and the revenue data to it are both on.
    bool AdEventsEnabled(const char* what) const;
    void Send(const std::string& eventName, const Parameters& parameters) const;
    // Runs `fn`; anything it throws becomes the warning "Error in BB <label> <message>".
    template <class Fn>
    void Guarded(const char* label, Fn&& fn);

    static engine::Ref<ByteBrewHelper> instance_;
    bool duplicate_ = false;
    bool subscribed_ = false;
    unsigned long long listener_ = 0;
    platform::IByteBrew* subscribedService_ = nullptr;
};
