/*
 * Carries level, power-up, ad and custom events to the ByteBrew service, adding level and ad-count
 * state kept between calls. Awake claims the single instance, OnEnable registers it as
 * FirebaseManager's bridge, and Start initialises the service and begins the remote configuration
 * fetch. The event methods run inside Guarded and check the SDK switches before they hand text
 * parameters to Send. logLevelProgression sets the level that later power-up and ad events report,
 * and paid ads feed the counters sent when a level ends. Remote configuration updates arrive on a
 * worker thread and are queued for the main thread.
 */
#include "sdk/analytics/ByteBrewHelper.h"

#include <charconv>
#include <exception>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "platform/analytics/IByteBrew.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {

constexpr const char* kPlace = ByteBrewHelper::kPlace;

// Shortest text that reads back as the same number ("0.0015", "12.5").
template <class T>
std::string NumberText(T value) {
    // The shortest form of a float or double fits easily in 64 characters, so the "0" below is
    // only a fallback.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

// Capitalised form for log lines; parameter values use LowerBool.
std::string BoolText(bool value) {
    return value ? "True" : "False";
}

std::string LowerBool(bool value) {
    return value ? "true" : "false";
}

// Looked up on each use and not cached, since the installed service can change or be absent;
// callers check for null.
platform::IByteBrew* Service() {
    return SdkServices::Get().byteBrew;
}

// Day number as text; "0" while there is no SDK object.
std::string CurrentDay() {
    const Yieldra* sdk = Yieldra::Current();
    return std::to_string(sdk != nullptr ? sdk->UserDayPlayingTheGame : 0);
}

// Prefers the SDK's own connectivity check and falls back to the engine's reachability when there
// is no SDK object.
std::string InternetAvailable() {
    if (const Yieldra* sdk = Yieldra::Current()) return LowerBool(sdk->checkForInternetOnly());
    return LowerBool(engine::Application::internetReachability != engine::NetworkReachability::NotReachable);
}

// Reads the shared message that AdEventReporter::SetFailureReason stores, so that call has to come
// before the failure event is logged.
std::string AdFailedReason() {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr ? sdk->AdFailedReason : "N.A";
}

// The tracked ad type of a paid format; only rewarded videos, interstitials and banners are tracked.
std::optional<platform::ByteBrewAdType> TrackedType(AdFormats format) {
    // RewardedInterestitial lands in the default branch: AdWatched counts it as a rewarded ad, but
    // no TrackAdEvent call is made for it.
    switch (format) {
        case AdFormats::RewardedVideo:
            return platform::ByteBrewAdType::Reward;
        case AdFormats::Interestitial:
            return platform::ByteBrewAdType::Interstitial;
        case AdFormats::Banner:
            return platform::ByteBrewAdType::Banner;
        default:
            return std::nullopt;
    }
}

}  // namespace

engine::Ref<ByteBrewHelper> ByteBrewHelper::instance_;

ByteBrewHelper* ByteBrewHelper::Instance() {
    return instance_.get();
}

// Runs fn and turns whatever it throws into a warning, so an analytics failure does not reach the
// game. The label is joined directly to the exception text, which is why the labels end in a
// space. Work done by fn before the throw stays done.
template <class Fn>
void ByteBrewHelper::Guarded(const char* label, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        SdkLog::LogWarning(kPlace, std::string(label) + e.what());
    } catch (...) {
        SdkLog::LogWarning(kPlace, std::string(label) + "unknown exception");
    }
}

// Wall-clock seconds since the last level start, or since Awake if no level has started yet. With
// a start at 1000.0 and a present time of 1042.5 it gives 42.5.
double ByteBrewHelper::TimeTakenInSeconds() const {
    return engine::WallClock::UnixTimeNow() - LevelStartTime;
}

// A missing SDK object counts as disabled. The operation name goes into the warning, so the log
// shows which call was ignored.
bool ByteBrewHelper::Enabled(const char* operation) const {
    const Yieldra* sdk = Yieldra::Current();
    if (sdk != nullptr && sdk->EnableByteBrew) return true;
    SdkLog::LogWarning(
        kPlace, std::string("ByteBrew is Disabled in the SDK settings. ") + operation + " does nothing.");
    return false;
}

// Ad events need two switches: ByteBrew itself and FirebaseManager's SendRevDataToBB. The warning
// prints both, so the log shows which one is off.
bool ByteBrewHelper::AdEventsEnabled(const char* what) const {
    const Yieldra* sdk = Yieldra::Current();
    const bool byteBrew = sdk != nullptr && sdk->EnableByteBrew;
    const bool revenueData = FirebaseManager::Instance().SendRevDataToBB;
    if (byteBrew && revenueData) return true;
    SdkLog::LogWarning(kPlace, std::string("Cannot Log ") + what + " to BB Either BB is Disabled " +
                                   BoolText(byteBrew) + " or Rev Data to BB is Disabled " +
                                   BoolText(revenueData));
    return false;
}

// Last step for custom events. It does not check readiness, which is left to the callers, and it
// drops the event when no service is installed.
void ByteBrewHelper::Send(const std::string& eventName, const Parameters& parameters) const {
    platform::IByteBrew* service = Service();
    if (service == nullptr) return;
    // An event without parameters uses the service's one-argument overload instead of passing an
    // empty list.
    if (parameters.empty()) {
        service->NewCustomEvent(eventName);
    } else {
        service->NewCustomEvent(eventName, parameters);
    }
}

// ---------------------------------------------------------------- lifecycle

void ByteBrewHelper::Awake() {
    Guarded("Error in BB Awake ", [this] {
        // A second helper must not replace the first. It marks itself and destroys its game
        // object; the flag makes its remaining lifecycle callbacks return early, so they leave the
        // bridge and the instance of the first helper alone.
        if (instance_ && instance_.get() != this) {
            duplicate_ = true;
            engine::Object::Destroy(&gameObject());
            return;
        }
        instance_ = this;
        // Gives TimeTaken a sensible base if a level end is reported before any level start.
        LevelStartTime = engine::WallClock::UnixTimeNow();
    });
}

void ByteBrewHelper::OnEnable() {
    if (duplicate_) return;
    FirebaseManager::Instance().SetByteBrewBridge(this);
}

// Initialisation is requested before the fetch, because the fetch tests readiness straight away
// and schedules a retry when the service is still starting.
void ByteBrewHelper::Start() {
    if (duplicate_) return;
    Guarded("Error in BB Start ", [this] {
        if (!Enabled("Start")) return;
        if (platform::IByteBrew* service = Service()) service->InitializeByteBrew();
        fetchByteBrewRemoteConfig();
    });
}

void ByteBrewHelper::OnDisable() {
    if (duplicate_) return;
    FirebaseManager& manager = FirebaseManager::Instance();
    // Clears the bridge only if it still points here, so another helper registered in the meantime
    // keeps its place.
    if (manager.byteBrewBridge() == this) manager.SetByteBrewBridge(nullptr);
}

// Calls OnDisable itself so that no bridge pointer to this object remains. Repeating it is
// harmless: once the bridge is cleared, the comparison there fails.
void ByteBrewHelper::OnDestroy() {
    if (duplicate_) return;
    OnDisable();
    // The service outlives the SDK objects only while it is still installed.
    if (subscribed_ && subscribedService_ != nullptr && subscribedService_ == Service())
        subscribedService_->RemoveRemoteConfigsUpdatedListener(listener_);
    subscribed_ = false;
    // Tested again so that only the owner of the instance slot empties it.
    if (instance_.get() == this) instance_.reset();
}

// ---------------------------------------------------------------- readiness and counters

bool ByteBrewHelper::isByteBrewInitialized() {
    bool ready = false;
    Guarded("Error in BB isByteBrewInitialized ", [&ready] {
        platform::IByteBrew* service = Service();
        if (service == nullptr) return;
        ready = service->IsByteBrewInitialized();
        if (!ready) service->InitializeByteBrew();
    });
    return ready;
}

// Called for paid ads. Rewarded videos and rewarded interstitials share one counter, interstitials
// have their own, and other formats such as banners change neither. The totals go out as RVWatched
// and InterWatched.
void ByteBrewHelper::AdWatched(AdFormats format) {
    Guarded("Error in BB AdWatched ", [this, format] {
        if (!Enabled("AdWatched")) return;
        if (format == AdFormats::RewardedVideo || format == AdFormats::RewardedInterestitial) {
            ++totalRewardedVideoAds;
        } else if (format == AdFormats::Interestitial) {
            ++totalInterestitialAds;
        }
    });
}

// Runs at each level start that gets past the readiness check, so the totals cover one level. It
// tests the switch directly instead of through Enabled, which makes the disabled case a plain log
// line and not a warning.
void ByteBrewHelper::ResetAds() {
    Guarded("Error in BB ResetAds ", [this] {
        const Yieldra* sdk = Yieldra::Current();
        if (sdk == nullptr || !sdk->EnableByteBrew) {
            SdkLog::Log(kPlace, "ByteBrew is Disabled, ad counts not reset.");
            return;
        }
        totalInterestitialAds = 0;
        totalRewardedVideoAds = 0;
    });
}

// ---------------------------------------------------------------- remote configuration

void ByteBrewHelper::setRemoteConfigOnSuccess(std::function<void()> hook) {
    Guarded("Error in BB SetremoteConfig ", [this, &hook] {
        if (!Enabled("setRemoteConfigOnSuccess")) return;
        customRemoteValuesMethod = std::move(hook);
    });
}

// Subscribes to configuration updates once the service is ready; until then it schedules itself
// again through RetryRemoteConfig. The values are not read here: the installed hook reads them
// when an update arrives.
void ByteBrewHelper::fetchByteBrewRemoteConfig() {
    Guarded("Error in fetchByteBrewRemoteConfig: ", [this] {
        if (!Enabled("fetchByteBrewRemoteConfig")) return;
        if (isByteBrewInitialized()) {
            SdkLog::Log(kPlace, "Fetching Byte Brew Remote Values");
            platform::IByteBrew* service = Service();
            // One subscription serves every later update; fetching again does not add another.
            if (!subscribed_ && service != nullptr) {
                listener_ = service->AddRemoteConfigsUpdatedListener([] {
                    // The service's worker thread: only queue the work.
                    MainThreadDispatcher::Execute([] {
                        // The instance is looked up when the queued work runs, not captured, so an
                        // update that arrives after the helper was destroyed finds null and does
                        // nothing.
                        if (ByteBrewHelper* helper = ByteBrewHelper::Instance())
                            helper->OnRemoteConfigsUpdated();
                    });
                });
                subscribed_ = true;
                // Remembered so that OnDestroy removes the listener from the service it was added
                // to, and only while that one is still installed.
                subscribedService_ = service;
            }
            // Success makes a waiting retry pointless, for example when the game fetched by hand
            // during the wait.
            if (CR_retryConfig.running()) StopCoroutine(CR_retryConfig);
            CR_retryConfig = engine::Coroutine();
            return;
        }
        SdkLog::LogWarning(kPlace, "Remote fetch failed. Retrying...");
        const Yieldra* sdk = Yieldra::Current();
        const bool online = sdk != nullptr ? sdk->checkForInternetOnly()
                                           : engine::Application::internetReachability !=
                                                 engine::NetworkReachability::NotReachable;
        // Offline, no retry is scheduled and the counter stays as it is, so lost connectivity does
        // not use up attempts. Fetching then resumes only when something calls this method again.
        if (online && retryCounter <= kMaxRetryCounter) {
            ++retryCounter;
            // Stops a retry that is already waiting, so repeated calls leave at most one pending.
            if (CR_retryConfig.running()) StopCoroutine(CR_retryConfig);
            CR_retryConfig = StartCoroutine(RetryRemoteConfig());
        }
    });
}

engine::Routine ByteBrewHelper::RetryRemoteConfig() {
    co_await engine::WaitForSecondsRealtime(kRetrySeconds);
    // Cleared before the fetch: this coroutine is still executing, and the fetch would otherwise
    // find it running and stop the very routine it was called from.
    CR_retryConfig = engine::Coroutine();
    fetchByteBrewRemoteConfig();
}

// Main-thread half of the update. Without a hook the update is only logged as unset; an exception
// from the hook ends in Guarded and skips the closing log line.
void ByteBrewHelper::OnRemoteConfigsUpdated() {
    Guarded("Error in fetchByteBrewRemoteConfig: ", [this] {
        SdkLog::Log(kPlace, "Byte Brew Update Started");
        if (customRemoteValuesMethod) {
            customRemoteValuesMethod();
        } else {
            SdkLog::LogWarning(kPlace, "Bytebrew Remote Values are not set.");
        }
        SdkLog::Log(kPlace, "Byte Brew Update End");
    });
}

// ---------------------------------------------------------------- game events

void ByteBrewHelper::logEvent(const std::string& eventName) {
    Guarded("Error in BB logEvent ", [this, &eventName] {
        if (!Enabled("logEvent")) return;
        Send(eventName, {});
    });
}

// Sends exactly one parameter and, like logEvent, leaves the service's readiness untested.
void ByteBrewHelper::logCustomEvent(const std::string& eventName, const std::string& parameterName,
                                    const std::string& parameterValue) {
    Guarded("Error in BB logCustomEvent ", [&] {
        if (!Enabled("logCustomEvent")) return;
        Send(eventName, {{parameterName, parameterValue}});
    });
}

// Sends one event named after the status. Example: LevelStart for level 7 zeroes the counters; two
// paid interstitials and one paid rewarded video follow; LevelComplete then sends LevelNo "7",
// InterWatched "2" and RVWatched "1".
void ByteBrewHelper::logLevelProgression(LevelStatus levelStatus, LevelType levelType, int levelNumber,
                                         LevelFailReason levelFailReason) {
    Guarded("Error in BB logLevelProgression ", [&] {
        if (!Enabled("logLevelProgression")) return;
        // Stored before the readiness test, so later power-up and ad events name the right level
        // even when this event cannot be sent.
        currentLevelNumber = levelNumber;
        currentLevelStatus = EnumName(levelStatus);
        currentLevelType = EnumName(levelType);
        if (!isByteBrewInitialized()) {
            SdkLog::LogWarning(kPlace, "ByteBrew has issues cannot log Event logLevelProgression.");
            return;
        }
        const std::string number = std::to_string(levelNumber);
        const std::string day = CurrentDay();
        Parameters parameters{{"LevelNo", number}, {"LevelType", currentLevelType}};
        std::string line = currentLevelStatus + " : " + number + " : " + currentLevelType;
        switch (levelStatus) {
            case LevelStatus::LevelStart:
                // Restarts the clock and the ad counters together, so the next level end reports
                // time and ads over the same span.
                LevelStartTime = engine::WallClock::UnixTimeNow();
                ResetAds();
                break;
            case LevelStatus::LevelFailed:
            case LevelStatus::LevelComplete:
            case LevelStatus::LevelSkip: {
                // Time and counts are read but not reset here; a second level end without a new
                // start would report totals since the same start.
                const std::string seconds = NumberText(TimeTakenInSeconds());
                const std::string inter = std::to_string(totalInterestitialAds);
                const std::string rewarded = std::to_string(totalRewardedVideoAds);
                parameters.push_back({"TimeTaken", seconds});
                parameters.push_back({"InterWatched", inter});
                parameters.push_back({"RVWatched", rewarded});
                line += " : Sec : " + seconds + " : INT : " + inter + " : RV : " + rewarded;
                // The reason is sent only for a failed level; for the other statuses the argument
                // is ignored.
                if (levelStatus == LevelStatus::LevelFailed) {
                    const std::string reason = EnumName(levelFailReason);
                    parameters.push_back({"FailReason", reason});
                    line += " : " + reason;
                }
                break;
            }
            default:
                // A status the game table made up: it names no ByteBrew event.
                SdkLog::LogWarning(kPlace, "Unknown level status " + currentLevelStatus +
                                               ", level progression not sent to ByteBrew.");
                return;
        }
        // Added after the switch so that it closes the list for every status that is sent.
        parameters.push_back({"CurrentDay", day});
        Send(currentLevelStatus, parameters);
        SdkLog::Log(kPlace, line + " : " + day);
    });
}

void ByteBrewHelper::logPowerUpUsage(PowerUpNames powerUpNameStandardized,
                                     const std::string& powerUpNameAsPerGame) {
    Guarded("Error in BB LogPowerUp ", [&] {
        if (!Enabled("logPowerUpUsage")) return;
        if (!isByteBrewInitialized()) {
            SdkLog::LogWarning(kPlace, "Bytebrew has issues cannot log Event PowerUp.");
            return;
        }
        // The level comes from the last logLevelProgression call, not from the caller. Both the
        // standard name and the game's own name are sent, so the same power-up can be compared
        // across naming schemes.
        Send("PowerUpUsed", {{"StandardPowerUpName", EnumName(powerUpNameStandardized)},
                             {"LevelNo", std::to_string(currentLevelNumber)},
                             {"LevelType", currentLevelType},
                             {"GamePowerUpName", powerUpNameAsPerGame},
                             {"CurrentDay", CurrentDay()}});
    });
}

// ---------------------------------------------------------------- ad events

void ByteBrewHelper::logAdmobData(AdStatus adStatus, AdFormats adFormat, const std::string& placeholderName,
                                  const std::string& subplaceholder,
                                  const std::optional<platform::AdmobAdValue>& admobData,
                                  bool failedToShowIsNull, bool canShowAdmobAd) {
    // Payments take the first branch and everything else the second. Both switches and readiness
    // are tested first, so a skipped payment is not added to the level's ad counters either.
    Guarded("Error in BB logAdmobData ", [&] {
        if (!AdEventsEnabled("AdmobData")) return;
        if (!isByteBrewInitialized()) {
            SdkLog::LogWarning(kPlace, "Bytebrew has issues cannot log Event logAdmobData.");
            return;
        }
        const std::string status = EnumName(adStatus);
        const std::string format = EnumName(adFormat);
        const std::string level = std::to_string(currentLevelNumber);
        // A paid status without a value falls through to the general branch: the event still goes
        // out, but without revenue, and the ad is neither counted nor tracked.
        if (adStatus == AdStatus::AdPaid && admobData) {
            // The value arrives in millionths of a currency unit: 1500 becomes 0.0015. Kept as a
            // float so that NumberText prints "0.0015"; the same number widened to double would
            // print a long tail of digits.
            const float revenue = static_cast<float>(admobData->valueMicros) / 1000000.0f;
            Send(status, {{"Placeholder", placeholderName},
                          {"SubPlaceholder", subplaceholder},
                          {"LevelNo", level},
                          {"AdPlatform", "Admob"},
                          {"Currency", admobData->currencyCode},
                          {"Revenue", NumberText(revenue)},
                          {"LevelType", currentLevelType},
                          {"AdFormat", format},
                          {"CurrentDay", CurrentDay()}});
            AdWatched(adFormat);
            // A separate call beside the custom event, made only for the formats TrackedType
            // knows. The "N.A" stands where the MAX path passes its network name.
            if (auto type = TrackedType(adFormat)) {
                if (platform::IByteBrew* service = Service())
                    service->TrackAdEvent(*type, "Admob", "N.A", static_cast<double>(revenue));
            }
        } else {
            Parameters parameters{{"Placeholder", placeholderName},
                                  {"SubPlaceholder", subplaceholder},
                                  {"LevelNo", level},
                                  {"LevelType", currentLevelType},
                                  {"AdFormat", format},
                                  {"InternetAvailable", InternetAvailable()}};
            // The two failure kinds carry different details: the stored network message for a
            // failed show, or the two flags for a missing ad. Other statuses ignore the flags.
            if (adStatus == AdStatus::AdFailedToShow) {
                parameters.push_back({"AdFailedReason", AdFailedReason()});
            } else if (adStatus == AdStatus::AdFailedToShowIsNull) {
                parameters.push_back({"AdmobInterestitialAdIsNull", LowerBool(failedToShowIsNull)});
                parameters.push_back({"AdmobInterestitialAdCanShowAd", LowerBool(canShowAdmobAd)});
            }
            Send(status, parameters);
        }
        SdkLog::Log(kPlace, "Admob Data Log Successful for ByteBrew for AdStatus " + status +
                                ": Placeholder: " + placeholderName + ": SubPlaceholder: " + subplaceholder);
    });
}

void ByteBrewHelper::logMaxAdData(AdStatus adStatus, AdFormats adFormat, const std::string& placeholderName,
                                  const std::string& subplaceholder,
                                  const std::optional<platform::MaxAdInfo>& maxAdData) {
    // An unready service ends this silently, whereas the AdMob path logs a warning.
    Guarded("Error in BB logMaxAdData ", [&] {
        if (!AdEventsEnabled("MaxData")) return;
        if (!isByteBrewInitialized()) return;
        const std::string status = EnumName(adStatus);
        const std::string format = EnumName(adFormat);
        const std::string level = std::to_string(currentLevelNumber);
        // Handled before the test for ad information, because these events use none of it and may
        // come without any. They therefore carry no revenue or ad source.
        if (adStatus == AdStatus::AdRequest || adStatus == AdStatus::AdFailedToShow ||
            adStatus == AdStatus::AdFailedToShowIsNull) {
            Parameters parameters{{"LevelNo", level},   {"AdPlatform", "Max"},
                                  {"Currency", "USD"},  {"LevelType", currentLevelType},
                                  {"AdFormat", format}, {"InternetAvailable", InternetAvailable()}};
            if (adStatus == AdStatus::AdFailedToShow)
                parameters.push_back({"AdFailedReason", AdFailedReason()});
            Send(status, parameters);
            return;
        }
        // Past this point the event reads the network, ad unit and revenue, so missing information
        // has to stop it here.
        if (!maxAdData) {
            SdkLog::LogWarning(kPlace,
                               "Critical Issue Found, Max Data is Null and AdStatus is not Requesting. Check "
                               "Integration.");
            return;
        }
        Send(status, {{"Placeholder", placeholderName},
                      {"SubPlaceholder", subplaceholder},
                      {"LevelNo", level},
                      {"AdSource", maxAdData->networkName},
                      {"AdPlatform", "Max"},
                      {"AdUnitName", maxAdData->adUnitIdentifier},
                      {"Currency", "USD"},
                      {"Revenue", NumberText(maxAdData->revenue)},
                      {"LevelType", currentLevelType},
                      {"AdFormat", format},
                      {"CurrentDay", CurrentDay()}});
        SdkLog::Log(kPlace, "Max Data Log Successful for ByteBrew for AdStatus " + status +
                                ": Placeholder: " + placeholderName + ": SubPlaceholder: " + subplaceholder);
        // A click sends the same fields as a payment, revenue included, but must not raise the ad
        // counters or be tracked as an impression.
        if (adStatus != AdStatus::AdPaid) return;
        AdWatched(adFormat);
        if (auto type = TrackedType(adFormat)) {
            if (platform::IByteBrew* service = Service())
                service->TrackAdEvent(*type, "AppLovinMax", maxAdData->networkName, maxAdData->revenue);
        }
    });
}

void ByteBrewHelper::LogAdShowRequestedData(AdFormats adFormat, const std::string& placeholderName,
                                            const std::string& subplaceholder,
                                            const std::string& adPlatform) {
    Guarded("Error in BB LogAdShowRequestedData ", [&] {
        // The platform text picks the wording of the disabled warning; anything other than "Max"
        // is reported as AdMob data.
        if (!AdEventsEnabled(adPlatform == "Max" ? "MaxData" : "AdmobData")) return;
        if (!isByteBrewInitialized()) return;
        // The status is fixed here instead of passed in, since this method serves only show
        // requests.
        const std::string status = EnumName(AdStatus::ShowAdRequested);
        const std::string format = EnumName(adFormat);
        Send(status, {{"Placeholder", placeholderName},
                      {"LevelNo", std::to_string(currentLevelNumber)},
                      {"AdPlatform", adPlatform},
                      {"LevelType", currentLevelType},
                      {"CurrentDay", CurrentDay()},
                      {"AdFormat", format}});
        SdkLog::Log(kPlace, "BB LogShowAdRequestedData Log Successful for ByteBrew for AdStatus " + status +
                                ": Placeholder: " + placeholderName + ": SubPlaceholder: " + subplaceholder +
                                ": Format: " + format);
    });
}
