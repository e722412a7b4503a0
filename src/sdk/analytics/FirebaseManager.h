#pragma once
// FirebaseManager: the SDK's bridge to Firebase (analytics events, remote configuration, crash reporting)
// and the SDK-wide poor-device gate. A plain object: Instance() creates it on first use and keeps it for the
// process (ResetInstance() for tests).
//
// Start-up (InitializeFirebase, asked for by the SDK object 0.3 s after each Firebase start request):
//
//   no network ............................................ hand-over "InternetCheck"
//   back-up hand-over armed (5 s, "FirebaseFailed") while the hand-over is still due
//   dependency check: unavailable ......................... hand-over "DependancyFailed"
//   consent forwarded to Analytics (four consent types)
//   Remote Config missing ................................. hand-over "RemoteNull"
//   game defaults hook, defaults handed over: failed ...... hand-over "RemoveFaulted"
//                                           threw ......... hand-over "RemoteException"
//   fetch (12-hour cache): failed or cancelled ............ hand-over "FetchFaulted"
//   activate: failed or cancelled ......................... hand-over "ActiveFaulted"
//   active: Firebase usable, setUpSDKAfterFBInit() ........ hand-over "NormalOperation"
//
// Every outcome ends in the same hand-over to the ad start-up 0.5 s later (Yieldra::StartOpenAdLogic_cr),
// and the SDK object lets only the first one through: the ad start-up begins exactly once per process. On
// every failure the settings stay at their local-configuration values and Firebase stays unusable (events
// go to the ByteBrew bridge only).
//
// Applying remote configuration (setUpSDKAfterFBInit): the placement document is chosen by the device's
// local weekday ("AdsConfig_Weekend" on Friday, Saturday and Sunday when it has at least 51 characters,
// else "AdsConfig" when it has at least 51); the SDK-wide settings of the document then in force are copied
// to the SDK's parts in a fixed order by SdkSettings, with the same ranges as the local document (numbers
// outside their meaningful range are clamped, each with a warning). A child user gets no analytics and no
// crash reports at all, and every placement is served by AdMob.
//
// Firebase answers (dependency check, defaults, fetch, activation) arrive on the main thread; everything
// here is main-thread only. No operation throws to its caller.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdmobTypes.h"
#include "platform/ads/MaxTypes.h"
#include "platform/analytics/FirebaseTypes.h"
#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/analytics/AnalyticsValue.h"
#include "sdk/core/Placeholders.h"

class IByteBrewBridge;
class IQualityControl;

class FirebaseManager {
public:
    using LevelStatus = ::LevelStatus;
    using LevelType = ::LevelType;
    using LevelFailReason = ::LevelFailReason;
    using PowerUpNames = ::PowerUpNames;
    using AdFormats = ::AdFormats;
    using AdStatus = ::AdStatus;
    using RemoteDefaults = std::map<std::string, platform::RemoteConfigDefault>;

    // Remote Config keys read here.
    static constexpr const char* kAdsConfigKey = "AdsConfig";
    static constexpr const char* kAdsConfigWeekendKey = "AdsConfig_Weekend";
    // A placement document shorter than this counts as missing.
    static constexpr std::size_t kMinDocumentLength = 51;
    // Remote Config cache expiry of a fetch: 12 hours.
    static constexpr double kFetchCacheExpirySeconds = 12.0 * 3600.0;

    static FirebaseManager& Instance();
    static void ResetInstance();

    // Remote-config defaults handed to Firebase, rebuilt at each initialisation. The game's defaults hook
    // adds its keys here.
    RemoteDefaults defaults;
    // Game hooks: the first adds game defaults to `defaults` before they are handed over; the second reads
    // game values once remote configuration is active.
    std::function<void()> customRemoteValuesFuntion;
    std::function<void()> setGameLogicRemoteValuesFuntion;
    bool _FirebaseOkToUse = false;
    int currentLevelNumber = -1;
    std::string currentLevelType = "Default";
    std::string currentLevelStatus = "Default";
    bool canCallStartUpScene = true;  // the hand-over to the ad start-up has not happened yet
    std::string AdsJson;              // the placement document last passed on from Remote Config
    bool EnableNativeAds = false;
    bool DisableSDKOnLowMemory = false;
    bool SendRevDataToBB = false;
    double F_Factor = 1.0;
    double A_Factor = 1.0;
    bool EnableNativeAdsRevenuePostBack = true;
    int IntersAndRVCounter = 0;
    double IntersAndRVRevenue = 0.0;
    std::string tempEventName;

    // ---- collaborators (non-owning; each unregisters itself with nullptr before it goes away)

    // The device-quality reading behind the poor-device gate: true when the quality controller is on and
    // rates the device Poor. An alternative to SetQualityControl for code that has no controller object;
    // none means the device is never poor.
    void SetPoorDeviceProbe(std::function<bool()> probe) { poorDeviceProbe_ = std::move(probe); }
    // The quality controller. Registering it hands it the remote switches applied last, if any.
    void SetQualityControl(IQualityControl* control);
    // The quality switches of the settings being applied: handed to the controller now, and to one that
    // registers later.
    void ApplyQualitySwitches(bool enable, bool keepChecking, bool changeResolution);
    IQualityControl* qualityControl() const { return qualityControl_; }
    // The ByteBrew bridge: receives the same game events as Firebase while it is registered.
    void SetByteBrewBridge(IByteBrewBridge* bridge) { byteBrewBridge_ = bridge; }
    IByteBrewBridge* byteBrewBridge() const { return byteBrewBridge_; }
    // Run once the Firebase dependencies are resolved: the attribution bridge fetches the messaging token.
    void SetDependenciesResolvedHook(std::function<void()> hook) {
        dependenciesResolvedHook_ = std::move(hook);
    }

    // ---- start-up and remote configuration

    // Starts Firebase (see the table at the top). `WasInternetOff`: the start follows the no-internet
    // dialog, so the ad networks are started again once remote configuration is active.
    void InitializeFirebase(bool WasInternetOff);
    // Applies remote configuration; runs once Remote Config is active.
    void setUpSDKAfterFBInit();
    bool isFirebaseOkToUse() const { return _FirebaseOkToUse; }
    // The poor-device gate: the quality controller is on and rates the device Poor, and
    // DisableSDKOnLowMemory is on. While it is closed the SDK loads and shows no ads and logs no events; a
    // closed gate writes "Device Quality Poor : SDK Working Stopped.".
    bool isQualityPoor();
    // Runs the game's defaults hook on `defaults`.
    void callFirebaseCustomDefaults();
    void setFirebaseRemoteValuesGameLogicFN(std::function<void()> defaultsHook,
                                            std::function<void()> valuesHook);

    // Remote values: the key's value in the requested type while Firebase is usable, else the default.
    long long GetRemoteLong(const std::string& key, long long defaultValue);
    bool GetRemoteValueBool(const std::string& key, bool defaultValue);
    double GetRemoteValueDouble(const std::string& key, double defaultValue);
    std::string GetRemoteValueString(const std::string& key, const std::string& defaultValue);

    // ---- analytics: gate first, then the ByteBrew bridge, then Firebase when usable

    void logEvent(const std::string& eventName);
    void logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                       int parameterValue);
    void LogEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                          const std::string& parameterValue);
    // Firebase only: every entry becomes one parameter, typed by its value (see AnalyticsValue).
    void logEventWithParameter(const std::string& eventName, const EventParameters& parameters);
    void logLevelProgression(LevelStatus levelStatus, LevelType levelType, int LevelNumber,
                             LevelFailReason levelFailReason);
    void logPowerUpUsage(PowerUpNames powerUpNameStandardized, const std::string& powerUpNameAsPerGame);
    // "TimeOfTheDay_GameStart_" + the three-hour slot of the local hour, e.g. "..._09_12_PM".
    void LogGameStartTimeOfTheDay();

    // ---- ad events (FirebaseAdEvents.cpp). The format managers reach these through AdEventReporter, which
    // buffers events until the back ends are ready and adds the attribution service's revenue.

    // An AdMob ad event: the ByteBrew bridge first, then Firebase when usable. A payment (AdPaid with its
    // value) also feeds the campaign counter and the stand-alone format event. The last argument is not
    // read: the failure text is Yieldra::AdFailedReason.
    void logAdmobData(AdStatus adStatus, AdFormats adFormat, Placeholders placeholderName,
                      const std::string& subPlaceholder,
                      const std::optional<platform::AdmobAdValue>& admobData, bool AdFailedToShowIsNull,
                      bool CanShowAdmobAd, const std::string& AdFailedReason);
    // A MAX ad event. AdRequest events reach the ByteBrew bridge only.
    void logMaxAdData(AdStatus adStatus, AdFormats adFormat, Placeholders placeholderName,
                      const std::string& subPlaceholder, const std::optional<platform::MaxAdInfo>& maxAdData);
    // The game asked to show an ad; `AdPlatform` is "Admob" or "Max". Nothing while Firebase is unusable.
    void LogAdShowRequestedData(AdFormats adFormat, Placeholders placeholderName,
                                const std::string& subPlaceholder, const std::string& AdPlatform);
    void LogAdShowRequestedData(int adFormat, Placeholders placeholderName, const std::string& subPlaceholder,
                                const std::string& adPlatform) {
        LogAdShowRequestedData(static_cast<AdFormats>(adFormat), placeholderName, subPlaceholder, adPlatform);
    }
    // Paid full-screen ads of this process: the 3rd to the 20th each send "AdsWatched_" + their number with
    // the revenue summed so far.
    void logAdsEventsForCampaigns(AdFormats adFormat, double revenue);
    // The format's "<Format>Shown" event for every paid ad.
    void logStandAloneFormatEvents(AdFormats adFormat, double revenue);
    // Firebase's start-up has had its outcome (usable or not) at least once in this process: what it gives
    // ad events is known, so they need not wait for it.
    bool hasStartupOutcome() const { return startupOutcome_; }

    // ---- sessions

    // The launch app-open ad is due: the session number has reached the app-open entry's
    // LaunchOpenAdSessionNumber and its ShowOnLaunch is on.
    bool shouldShowOpenAdsOnStartUpBasedOnSessionNumber();
    // Counts one more session in "SDKsessionNumber" (not used by the start-up, which counts its own).
    void updateSessionNumber();

    // The three-hour slot of a local hour (0..23) as the event names it: "12_03_AM" ... "09_12_PM".
    static std::string TimeOfDaySlot(int hour);

private:
    void ContinueAfterDependencies(platform::FirebaseDependencyStatus status, bool wasInternetOff);
    void StartRemoteConfig(bool wasInternetOff);
    void OnDefaultsSet(const platform::FirebaseTaskResult& result, bool wasInternetOff);
    void OnFetched(const platform::FirebaseTaskResult& result, bool wasInternetOff);
    void OnActivated(const platform::FirebaseTaskResult& result, bool wasInternetOff);
    void HandOver(const char* callingPlace);
    void ForwardConsent();
    void ChoosePlacementDocument();
    void ApplyRemoteSettings();
    void ApplyCollectionRules();
    void UseTestAdUnits();
    bool NotReadyForAnalytics();
    // A callback that runs only while this manager still exists.
    template <class Fn>
    auto Alive(Fn fn);

    std::function<bool()> poorDeviceProbe_;
    IQualityControl* qualityControl_ = nullptr;
    IByteBrewBridge* byteBrewBridge_ = nullptr;
    std::function<void()> dependenciesResolvedHook_;
    bool startupOutcome_ = false;
    // The quality switches of the settings applied last, for a controller that registers later.
    struct QualitySwitches {
        bool enable = false;
        bool keepChecking = false;
        bool changeResolution = false;
    };
    std::optional<QualitySwitches> appliedQualitySwitches_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};
