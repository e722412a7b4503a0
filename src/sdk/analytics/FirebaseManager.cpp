/*
 * Brings Firebase up, applies its remote configuration to the SDK, and afterwards serves remote
 * values and sends game events. Start-up is a chain of asynchronous steps: dependency check,
 * consent, defaults, fetch, activation, then the settings. Wherever the chain breaks off once an
 * SDK object exists, HandOver schedules the ad start-up, so ads do not depend on Firebase
 * succeeding. _FirebaseOkToUse is the shared state that opens the remote getters and the Firebase
 * side of the event methods; activation turns it on and a child user turns it off again. Event
 * methods pass the device-quality gate first, and most of them also hand the event to the ByteBrew
 * bridge.
 */
#include "sdk/analytics/FirebaseManager.h"

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/DateTime.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/WallClock.h"
#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/ServiceSettings.h"
#include "platform/analytics/IFirebase.h"
#include "platform/device/INativeHelper.h"
#include "sdk/ads/AdmobBanners.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/analytics/IByteBrewBridge.h"
#include "sdk/analytics/IQualityControl.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/Yieldra.h"
#include "sdk/store/GooglePlayReviewManager.h"

namespace {

constexpr std::string_view kPlace = "FirebaseManager";
constexpr const char* kSessionKey = "SDKsessionNumber";
constexpr const char* kNoInternetCheckKey = "EnableNoInternetCheck";

// Indexed by weekday number with Sunday as 0, the same numbering the weekend test in
// ChoosePlacementDocument relies on.
constexpr std::array<std::string_view, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};

// A function-local static is built on first use, so the slot is ready even when code in another
// source file asks for it during static initialisation.
std::unique_ptr<FirebaseManager>& Slot() {
    static std::unique_ptr<FirebaseManager> instance;
    return instance;
}

// Can be null, and is read anew on each call; steps that run after an asynchronous answer
// therefore test it again.
platform::IFirebase* Firebase() {
    return SdkServices::Get().firebase;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Runs `fn`; anything it throws becomes a warning "<prefix><what>". True when it ran to the end.
template <class Fn>
bool Guarded(std::string_view prefix, Fn&& fn) {
    // The result lets the start-up steps tell "request handed over" from "request threw" and fall
    // back to HandOver. Only what runs during the call is covered: a callback that arrives later
    // runs outside this try block.
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        SdkLog::LogWarning(kPlace, std::string(prefix) + e.what());
    } catch (...) {
        SdkLog::LogWarning(kPlace, std::string(prefix) + "unknown exception");
    }
    return false;
}

// With no SDK object consent counts as given, while UserIsChild answers false; both defaults
// describe an ordinary consenting user.
bool ConsentGranted() {
    const Yieldra* sdk = Yieldra::Current();
    return sdk == nullptr || sdk->consentValue;
}

bool UserIsChild() {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr && sdk->UserTypeChild;
}

// Turns one game value into a Firebase parameter by the kind it was made from.
platform::AnalyticsParameter ToParameter(const std::string& name, const AnalyticsValue& value) {
    // The value starts as an empty string and is replaced in whichever branch matches the stored
    // type.
    platform::AnalyticsParameter parameter{name, std::string()};
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branches are chosen at compile time, one per alternative of the variant. Both
            // integer widths become 64-bit, float becomes double, and a bool becomes 1 or 0, so
            // true is sent as the number 1. A new alternative without its own branch would compile
            // and fall into the last one.
            if constexpr (std::is_same_v<T, std::string>) {
                parameter.value = v;
            } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
                parameter.value = static_cast<std::int64_t>(v);
            } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
                parameter.value = static_cast<double>(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                parameter.value = static_cast<std::int64_t>(v ? 1 : 0);
            } else {
                // Reached by the unsupported kind, which brings its own type name and text, and by
                // a remaining empty kind, which is sent as the text "null". The event keeps the
                // parameter either way, and the warning names it.
                std::string typeName = "null";
                std::string text = "null";
                if constexpr (std::is_same_v<T, AnalyticsValue::Unsupported>) {
                    typeName = v.typeName;
                    text = v.text;
                }
                SdkLog::LogWarning(kPlace,
                                   fmt::format("[FirebaseHelper] Parameter '{}' has unsupported type: {}. "
                                               "Converting to string.",
                                               name, typeName));
                parameter.value = std::move(text);
            }
        },
        value.storage());
    return parameter;
}

}  // namespace

// ---------------------------------------------------------------- instance and collaborators

FirebaseManager& FirebaseManager::Instance() {
    // Created on first use, and again on the next call after ResetInstance, so a reference must
    // not be kept across a reset.
    if (!Slot()) Slot() = std::make_unique<FirebaseManager>();
    return *Slot();
}

void FirebaseManager::ResetInstance() {
    // Destroying the manager also ends life_, which silences every callback wrapped by Alive that
    // is still waiting for an answer.
    Slot().reset();
}

// A fresh manager for every test world (engine/core/ResetHooks.h).
const engine::ResetHooks::Registrar kResetHook("FirebaseManager", &FirebaseManager::ResetInstance);

// Wraps a callback that captures the raw manager pointer. The wrapper holds only a weak reference
// to life_, so it does not prolong the manager's life, and it tests that reference before the
// inner function touches the manager. A manager created later has its own life_, so old answers do
// not reach it.
template <class Fn>
auto FirebaseManager::Alive(Fn fn) {
    return [life = std::weak_ptr<char>(life_), fn = std::move(fn)](auto&&... args) {
        if (life.expired()) return;  // the manager was dropped (tests): the answer has no one to go to
        fn(std::forward<decltype(args)>(args)...);
    };
}

// Remembers the switches even when no quality control is registered yet; SetQualityControl replays
// them. The two may therefore happen in either order.
void FirebaseManager::ApplyQualitySwitches(bool enable, bool keepChecking, bool changeResolution) {
    appliedQualitySwitches_ = QualitySwitches{enable, keepChecking, changeResolution};
    if (qualityControl_) qualityControl_->SetRemoteSwitches(enable, keepChecking, changeResolution);
}

// Passing null unregisters the control. Nothing is replayed until ApplyQualitySwitches has run
// once, so a control registered earlier keeps its own values until then.
void FirebaseManager::SetQualityControl(IQualityControl* control) {
    qualityControl_ = control;
    if (control != nullptr && appliedQualitySwitches_) {
        control->SetRemoteSwitches(appliedQualitySwitches_->enable, appliedQualitySwitches_->keepChecking,
                                   appliedQualitySwitches_->changeResolution);
    }
}

// ---------------------------------------------------------------- start-up

void FirebaseManager::HandOver(const char* callingPlace) {
    startupOutcome_ = true;
    if (Yieldra* sdk = Yieldra::Current()) {
        sdk->StartOpenAdLogic_cr(callingPlace, 0.5f);
    } else {
        SdkLog::LogWarning(kPlace, std::string("No SDK object: the hand-over from ") + callingPlace +
                                       " to the ad start-up cannot be scheduled.");
    }
}

// Starts the chain. It ends at once, without a hand-over, when there is no SDK object; offline it
// goes straight to the ads. Otherwise the rest happens in callbacks, so Firebase is not ready when
// this returns. WasInternetOff is only carried along until OnActivated uses it.
void FirebaseManager::InitializeFirebase(bool WasInternetOff) {
    SdkLog::Log(kPlace, "Call Sent to Initialize Firebase Method");
    // Emptied so that a second start-up does not carry over defaults from the first; the game's
    // hook gets its turn in callFirebaseCustomDefaults, before the list is sent.
    defaults.clear();
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) {
        SdkLog::LogWarning(kPlace, "No SDK object: Firebase start-up skipped.");
        return;
    }
    if (!sdk->checkForInternetOnly()) {
        HandOver("InternetCheck");
        return;
    }
    // Asked for before the first Firebase request, whose answer may come late, and only when
    // online, because the offline case has already returned.
    if (canCallStartUpScene) sdk->StartOpenAdBackUp();

    platform::IFirebase* firebase = Firebase();
    if (firebase == nullptr) {
        // No Firebase in this build or world: the same as a dependency check that fails at once.
        ContinueAfterDependencies(platform::FirebaseDependencyStatus::UnavailableMissing, WasInternetOff);
        return;
    }
    // A throw here means the request itself failed, so the chain is ended by hand below. A failed
    // check arrives instead as a status in ContinueAfterDependencies.
    const bool started = Guarded("Error while checking Firebase dependencies: ", [&] {
        firebase->CheckAndFixDependencies(
            Alive([this, WasInternetOff](platform::FirebaseDependencyStatus status) {
                ContinueAfterDependencies(status, WasInternetOff);
            }));
    });
    if (!started) HandOver("DependancyFailed");
}

void FirebaseManager::ContinueAfterDependencies(platform::FirebaseDependencyStatus status,
                                                bool wasInternetOff) {
    // Any status but Available ends the Firebase part, including the one passed in by
    // InitializeFirebase when no service is registered.
    if (status != platform::FirebaseDependencyStatus::Available) {
        SdkLog::LogWarning(kPlace,
                           fmt::format("Could not resolve all Firebase dependencies: {}. Falling back to "
                                       "default logic.",
                                       platform::ToString(status)));
        HandOver("DependancyFailed");
        return;
    }
    SdkLog::Log(kPlace, "Firebase dependencies resolved.");
    // The hook is optional and guarded, so an error in it is logged and start-up goes on.
    if (dependenciesResolvedHook_)
        Guarded("Error while fetching the messaging token: ", dependenciesResolvedHook_);
    platform::IFirebase* firebase = Firebase();
    if (firebase == nullptr) {
        HandOver("DependancyFailed");
        return;
    }
    // The order matters: the app has to exist before it is configured, and consent is passed on
    // before remote configuration starts and before any event can be logged.
    firebase->CreateDefaultApp();
    ForwardConsent();
    StartRemoteConfig(wasInternetOff);
}

// One consent answer covers all four Firebase consent types; there is no finer choice between
// analytics and ads. A failure is logged and does not stop start-up.
void FirebaseManager::ForwardConsent() {
    using platform::FirebaseConsentStatus;
    using platform::FirebaseConsentType;
    const FirebaseConsentStatus status =
        ConsentGranted() ? FirebaseConsentStatus::Granted : FirebaseConsentStatus::Denied;
    Guarded("Error while setting Firebase consent: ", [&] {
        Firebase()->SetConsent({{FirebaseConsentType::AnalyticsStorage, status},
                                {FirebaseConsentType::AdStorage, status},
                                {FirebaseConsentType::AdUserData, status},
                                {FirebaseConsentType::AdPersonalization, status}});
    });
}

// Runs the game's hook for its default values. A missing hook or one that throws leaves a warning,
// and the chain continues with whatever defaults holds at that point.
void FirebaseManager::callFirebaseCustomDefaults() {
    if (!customRemoteValuesFuntion) {
        SdkLog::LogWarning(kPlace, "Firebase Default Set Values Funtion is Null, is this intentional?");
        return;
    }
    if (Guarded("Error While Setting FirebaseCustom Defauls: ", customRemoteValuesFuntion)) {
        SdkLog::Log(kPlace, "Custom Default Values Set.");
    }
}

// Sends the defaults and leaves the rest to OnDefaultsSet. The hand-over text tells the cases
// apart: "RemoteNull" when remote configuration is absent, "RemoteException" when the request
// throws.
void FirebaseManager::StartRemoteConfig(bool wasInternetOff) {
    platform::IFirebase* firebase = Firebase();
    if (firebase == nullptr || !firebase->HasRemoteConfig()) {
        SdkLog::LogWarning(kPlace,
                           "FirebaseRemoteConfig.DefaultInstance is null, cannot initialize Remote Config. "
                           "Falling back to default logic.");
        HandOver("RemoteNull");
        return;
    }
    callFirebaseCustomDefaults();
    // Copied after the hook has run, because entries added to defaults later would not be in this
    // list.
    std::vector<std::pair<std::string, platform::RemoteConfigDefault>> list(defaults.begin(), defaults.end());
    const bool handed = Guarded("Error while fetching Remote Values: ", [&] {
        firebase->SetRemoteConfigDefaults(
            list, Alive([this, wasInternetOff](const platform::FirebaseTaskResult& r) {
                OnDefaultsSet(r, wasInternetOff);
            }));
    });
    if (!handed) HandOver("RemoteException");
}

// The fetch starts only once the defaults are in place, so a key the server does not supply still
// has a value to fall back on.
void FirebaseManager::OnDefaultsSet(const platform::FirebaseTaskResult& result, bool wasInternetOff) {
    if (result.outcome != platform::FirebaseTaskOutcome::Succeeded) {
        SdkLog::LogWarning(kPlace, "Failed to set Firebase Remote Config defaults: " + result.error);
        HandOver("RemoveFaulted");
        return;
    }
    SdkLog::Log(kPlace, "Firebase Remote Config defaults set. Starting fetch...");
    platform::IFirebase* firebase = Firebase();
    // Covers two failures in one flag: the service has gone since the last step, or the fetch call
    // threw. Either way no answer will come, so the hand-over must happen here.
    const bool asked =
        firebase != nullptr && Guarded("Error while fetching Remote Values: ", [&] {
            firebase->FetchRemoteConfig(kFetchCacheExpirySeconds,
                                        Alive([this, wasInternetOff](const platform::FirebaseTaskResult& r) {
                                            OnFetched(r, wasInternetOff);
                                        }));
        });
    if (!asked) HandOver("FetchFaulted");
}

// Fetched values are not visible to readers until they are activated, so a successful fetch leads
// to one more request instead of straight to the settings.
void FirebaseManager::OnFetched(const platform::FirebaseTaskResult& result, bool wasInternetOff) {
    if (result.outcome != platform::FirebaseTaskOutcome::Succeeded) {
        SdkLog::LogWarning(kPlace, "Firebase Remote Config fetch failed or canceled: " + result.error);
        HandOver("FetchFaulted");
        return;
    }
    SdkLog::Log(kPlace, "Firebase Remote Config fetch completed successfully. Activating...");
    platform::IFirebase* firebase = Firebase();
    const bool asked = firebase != nullptr && Guarded("Error while activating Remote Config: ", [&] {
                           firebase->ActivateRemoteConfig(
                               Alive([this, wasInternetOff](const platform::FirebaseTaskResult& r) {
                                   OnActivated(r, wasInternetOff);
                               }));
                       });
    if (!asked) HandOver("ActiveFaulted");
}

// Last asynchronous step. Everything from here to the final hand-over runs in one go inside this
// callback.
void FirebaseManager::OnActivated(const platform::FirebaseTaskResult& result, bool wasInternetOff) {
    if (result.outcome != platform::FirebaseTaskOutcome::Succeeded) {
        SdkLog::LogWarning(kPlace, "Failed to activate Remote Config: " + result.error);
        HandOver("ActiveFaulted");
        return;
    }
    SdkLog::Log(kPlace, "Firebase Remote Config is active. Finalizing initialization.");
    // Set before the hand-over at the end of setUpSDKAfterFBInit, so the flag is already in place
    // when the ad start-up runs.
    if (wasInternetOff) {
        if (OpenAdsManager* openAds = OpenAdsManager::Instance()) openAds->InitSDKManually = true;
    }
    // Has to be on before the settings are applied: the remote getters used by the game's hook and
    // the Crashlytics step both test it. ApplyCollectionRules may switch it off again.
    _FirebaseOkToUse = true;
    setUpSDKAfterFBInit();
}

// ---------------------------------------------------------------- applying remote configuration

void FirebaseManager::setUpSDKAfterFBInit() {
    // Checked again although StartRemoteConfig did so, because the steps below use the service
    // pointer without testing it.
    platform::IFirebase* firebase = Firebase();
    if (firebase == nullptr || !firebase->HasRemoteConfig()) {
        SdkLog::LogWarning(
            kPlace, "RemoteConfig instance is null — using default AdsJson and skipping Firebase setup.");
        HandOver("RemoteNull");
        return;
    }
    // Whatever goes wrong while the settings are applied, the start-up must still move on to the ads.
    const bool applied = Guarded("Error while applying remote configuration: ", [this] {
        ChoosePlacementDocument();
        ApplyRemoteSettings();
    });
    // Both outcomes hand over with the same text; a failure only leaves out the time-of-day event.
    if (!applied) {
        HandOver("NormalOperation");
        return;
    }
    LogGameStartTimeOfTheDay();
    HandOver("NormalOperation");
}

// Picks the ads document by local day and gives it to the reader. Friday, Saturday and Sunday try
// the weekend key first and then the normal one. If no text is long enough, AdsJson and the reader
// keep what they had. Needs a registered Firebase service, which setUpSDKAfterFBInit has checked.
void FirebaseManager::ChoosePlacementDocument() {
    platform::IFirebase* firebase = Firebase();
    const engine::DateTime local = engine::WallClock::LocalNow();
    // The double remainder keeps the index within 0 to 6 even for a negative weekday: -1 % 7 is
    // -1, plus 7 is 6, so the name is "Saturday".
    const std::string day(kWeekdayNames[static_cast<std::size_t>(((local.weekday % 7) + 7) % 7)]);
    const bool weekend = local.weekday == 5 || local.weekday == 6 || local.weekday == 0;
    PlaceholderReader& reader = PlaceholderReader::Instance();

    if (weekend) {
        std::string weekendJson = firebase->GetRemoteConfigValue(kAdsConfigWeekendKey).StringValue();
        // Length is the only test made here; it weeds out empty or stub values, and the text is
        // not parsed at this point.
        if (weekendJson.size() >= kMinDocumentLength) {
            SdkLog::Log(kPlace, "Firebase Weekend detected (" + day + ") Using Json_Weekend");
            AdsJson = std::move(weekendJson);
            reader.setRemoteJson(AdsJson);
            return;
        }
        SdkLog::Log(kPlace, "Firebase Weekend detected (" + day +
                                ") but Json_Weekend is missing or invalid, using default Json");
        std::string normalJson = firebase->GetRemoteConfigValue(kAdsConfigKey).StringValue();
        if (normalJson.size() >= kMinDocumentLength) {
            engine::Debug::Log("Firebase Weekend Failed (" + day + ") Using Normal Json");
            AdsJson = std::move(normalJson);
            reader.setRemoteJson(AdsJson);
        }
        // Leaves even when neither text was usable, so the weekday branch below does not look up
        // the same key a second time.
        return;
    }
    std::string normalJson = firebase->GetRemoteConfigValue(kAdsConfigKey).StringValue();
    if (normalJson.size() < kMinDocumentLength) {
        SdkLog::LogWarning(kPlace, "Normal Json not Found or it has issues.");
        return;
    }
    SdkLog::Log(kPlace, "Day is (" + day + ") → Using Normal Json");
    AdsJson = std::move(normalJson);
    reader.setRemoteJson(AdsJson);
}

// Applies the document in force to the SDK. The steps depend on each other: settings, then the
// collection rules, then the game's hook, then test units, quality and the ad gap. An exception
// that escapes skips the remaining steps and is caught in setUpSDKAfterFBInit.
void FirebaseManager::ApplyRemoteSettings() {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    // Holding the shared pointer keeps this document alive to the end of the method, even if the
    // reader is given another one meanwhile.
    std::shared_ptr<const Root> document = reader.currentRoot();
    Yieldra* sdk = Yieldra::Current();
    // Without a document, the switches read below have the defaults of AdType.
    const AdType config = document ? document->Configs.Config : AdType{};

    // The summary line lists every applied value, in the order they are applied.
    std::string summary =
        std::string("FirebaseFetchData RM :Complete:  TestMode:") + BoolText(config.SDKTestMode);
    if (document) {
        summary += SdkSettings::Apply(*document, SdkSettings::Source::Remote);
    } else {
        SdkLog::LogWarning(kPlace, "No placement document is in force: the SDK settings keep their values.");
    }

    // The no-internet switch once more from the facade's getter, and the store flushed.
    if (sdk) {
        // Stored as 1 or 0 through the integer setter.
        engine::PlayerPrefs::SetInt(kNoInternetCheckKey, sdk->getEnableNoInternetCheck() ? 1 : 0);
        engine::PlayerPrefs::Save();
    }

    // The collection rules before anything below can log an event: a child's analytics and crash reports
    // are off before the game hook or the quality step run.
    ApplyCollectionRules();

    // Runs with the readiness flag already final. For a child user that flag is off by now, so the
    // GetRemote methods give the hook its own default values.
    if (setGameLogicRemoteValuesFuntion) {
        Guarded("Error While Getting Firebase Game Values: ", setGameLogicRemoteValuesFuntion);
    }
    SdkLog::Log(kPlace, summary);

    // Comes after the settings were applied, so the test-mode flag is up to date and the test
    // units replace any unit IDs set by then.
    if (sdk && sdk->isTestModeEnabled) UseTestAdUnits();

    // Quality: one decision with the switches just applied.
    if (config.EnableQualityAdjuster) {
        // The warning covers a control that is not registered. One that throws is logged by
        // Guarded with the error text and the method continues.
        if (qualityControl_ == nullptr) {
            SdkLog::LogWarning(kPlace, "Quality Adjuster Instance is Null.");
        } else if (Guarded("Error in Setting Quality : ",
                           [this] { qualityControl_->AdjustQualitySettings("FirebaseManager"); })) {
            SdkLog::Log(kPlace, "Quality Adjuster has Started.");
        }
    } else {
        SdkLog::LogWarning(kPlace, "Quality Adjuster is Disabled.");
    }

    if (config.SDKEnableQualityControl) {
        platform::INativeHelper* native = SdkServices::Get().nativeHelper;
        // A missing helper is turned into a failed result, so both kinds of failure end in the
        // same warning below.
        const platform::NativeCallResult call =
            native ? native->IgniteQualityHelper() : platform::NativeCallResult{false, "no native helper"};
        if (call.ok) {
            SdkLog::LogHiddenWarning(kPlace, "Its Started.");
        } else {
            SdkLog::LogWarning(kPlace, "The quality helper could not be started: " + call.error);
        }
    } else {
        SdkLog::LogHiddenWarning(kPlace, "Its Not Started and is Disabled.");
    }

    // The first interstitial after start-up is not held back by the gap.
    if (sdk) sdk->lastAdShownTime -= sdk->getadTimerInter();
}

// Sets what Firebase may collect. The service must be registered, which the caller has checked.
// For a child user, analytics and crash reports go off, _FirebaseOkToUse closes the Firebase event
// paths and remote getters, and the placement reader is told to override to AdMob.
void FirebaseManager::ApplyCollectionRules() {
    platform::IFirebase* firebase = Firebase();
    if (UserIsChild()) {
        firebase->SetAnalyticsCollectionEnabled(false);
        SdkLog::Log(kPlace, "Firebase Analytics Disabled. User Type is Child");
        firebase->SetCrashlyticsCollectionEnabled(false);
        SdkLog::Log(kPlace, "Firebase Crashlytics are Disabled. User Type is Child");
        _FirebaseOkToUse = false;
        PlaceholderReader::Instance().OverRideToAdmob();
        return;
    }
    firebase->SetAnalyticsCollectionEnabled(true);
    SdkLog::Log(kPlace, "Firebase Analytics Enabled.");
    // Analytics collection is already on at this point; consent and readiness decide only whether
    // the Crashlytics step is reached.
    if (!ConsentGranted() || !_FirebaseOkToUse) return;
    PlaceholderReader& reader = PlaceholderReader::Instance();
    std::shared_ptr<Placeholder> configEntry = reader.getPlceHolderObj(std::string_view(reader.ConfigName));
    // If the reader has no configuration entry, the default of AdType decides.
    const bool crashlytics = configEntry ? configEntry->Config.EnableCrashlytics : AdType{}.EnableCrashlytics;
    Guarded("Failed to Eabled Crashlytics. ", [&] {
        if (crashlytics) {
            firebase->SetCrashlyticsCollectionEnabled(true);
            SdkLog::Log(kPlace, "Crashlytics Are Enabled.");
        } else {
            SdkLog::LogWarning(kPlace, "Crashlytics Are Disabled from Json.");
        }
    });
}

// Overwrites the AdMob unit IDs in the SDK object with the test units. The real IDs are not kept
// here, so there is no way back from within this class.
void FirebaseManager::UseTestAdUnits() {
    Yieldra* sdk = Yieldra::Current();
    const platform::ServiceSettings* settings = SdkServices::Get().settings;
    if (sdk == nullptr) return;
    if (settings == nullptr) {
        SdkLog::LogWarning(kPlace, "Test mode: no service settings, the AdMob ad units stay as they are.");
        return;
    }
    const platform::AdmobUnitIds& test = settings->admobTestUnits;
    // An empty test unit means that none is configured, and the current ID then stays.
    auto use = [](std::string& target, const std::string& testUnit) {
        if (!testUnit.empty()) target = testUnit;
    };
    // The banner, second banner and medium rectangle share the network's banner test unit.
    use(sdk->AdmobBannerID, test.banner);
    use(sdk->AdmobDoubleBannerID, test.banner);
    use(sdk->AdmobMrectID, test.banner);
    use(sdk->AdmobOpenAdID, test.openAd);
    use(sdk->AdmobInterID, test.interstitial);
    use(sdk->AdmobRVideoID, test.rewarded);
    use(sdk->AdmobRVInterID, test.rewardedInterstitial);
}

// ---------------------------------------------------------------- the gate

bool FirebaseManager::isQualityPoor() {
    if (!DisableSDKOnLowMemory) return false;
    bool poor = false;
    // A registered quality control has the last word, and when its adjuster is off the device
    // counts as good. The probe is asked only when no control is registered; with neither, the
    // answer is false.
    if (qualityControl_ != nullptr) {
        poor = qualityControl_->IsQualityAdjusterEnabled() && qualityControl_->IsQualityPoor();
    } else if (poorDeviceProbe_) {
        poor = poorDeviceProbe_();
    }
    if (!poor) return false;
    SdkLog::LogWarning(kPlace, "Device Quality Poor : SDK Working Stopped.");
    return true;
}

// ---------------------------------------------------------------- remote values

void FirebaseManager::setFirebaseRemoteValuesGameLogicFN(std::function<void()> defaultsHook,
                                                         std::function<void()> valuesHook) {
    customRemoteValuesFuntion = std::move(defaultsHook);
    setGameLogicRemoteValuesFuntion = std::move(valuesHook);
}

// Returns the caller's default in two cases: Firebase is not ready, or the value cannot be read as
// a whole number. It does not throw for text that cannot be converted; the warning quotes that
// text.
long long FirebaseManager::GetRemoteLong(const std::string& key, long long defaultValue) {
    platform::IFirebase* firebase = Firebase();
    if (!_FirebaseOkToUse || firebase == nullptr) {
        SdkLog::LogWarning(kPlace, "Firebase not ready. Returning default value for key: " + key);
        return defaultValue;
    }
    const platform::RemoteConfigValue value = firebase->GetRemoteConfigValue(key);
    const std::optional<std::int64_t> number = value.LongValue();
    if (!number) {
        SdkLog::LogWarning(kPlace,
                           fmt::format("[Error] Exception while retrieving remote value for key: {}. "
                                       "Returning default value. Exception: \"{}\" is not a whole number",
                                       key, value.text));
        return defaultValue;
    }
    SdkLog::Log(kPlace, fmt::format("Retrieved remote value for key: {}. Value: {}", key, *number));
    return *number;
}

bool FirebaseManager::GetRemoteValueBool(const std::string& key, bool defaultValue) {
    platform::IFirebase* firebase = Firebase();
    if (!_FirebaseOkToUse || firebase == nullptr) {
        SdkLog::LogWarning(kPlace, "Firebase not ready. Returning default value for key: " + key);
        return defaultValue;
    }
    const platform::RemoteConfigValue value = firebase->GetRemoteConfigValue(key);
    // An empty result means the text is not a boolean, which is different from a stored false;
    // only the first case gives the caller's default.
    const std::optional<bool> flag = value.BooleanValue();
    if (!flag) {
        SdkLog::LogWarning(kPlace,
                           fmt::format("[Error] Exception while retrieving remote boolean value for key: {}. "
                                       "Returning default value. Exception: \"{}\" is not a boolean",
                                       key, value.text));
        return defaultValue;
    }
    SdkLog::Log(kPlace,
                fmt::format("Retrieved remote boolean value for key: {}. Value: {}", key, BoolText(*flag)));
    return *flag;
}

double FirebaseManager::GetRemoteValueDouble(const std::string& key, double defaultValue) {
    platform::IFirebase* firebase = Firebase();
    if (!_FirebaseOkToUse || firebase == nullptr) {
        SdkLog::LogWarning(kPlace, "Firebase not ready. Returning default value for key: " + key);
        return defaultValue;
    }
    const platform::RemoteConfigValue value = firebase->GetRemoteConfigValue(key);
    // Converted the same way as in GetRemoteLong, but a fraction is accepted here.
    const std::optional<double> number = value.DoubleValue();
    if (!number) {
        SdkLog::LogWarning(kPlace,
                           fmt::format("[Error] Exception while retrieving remote double value for key: {}. "
                                       "Returning default value. Exception: \"{}\" is not a number",
                                       key, value.text));
        return defaultValue;
    }
    SdkLog::Log(kPlace, fmt::format("Retrieved remote double value for key: {}. Value: {}", key, *number));
    return *number;
}

// The default is used only while Firebase is not ready. Any text can be read as a string, so once
// ready the value is returned as it is, even when it is empty.
std::string FirebaseManager::GetRemoteValueString(const std::string& key, const std::string& defaultValue) {
    platform::IFirebase* firebase = Firebase();
    if (!_FirebaseOkToUse || firebase == nullptr) {
        SdkLog::LogWarning(kPlace, "Firebase not ready. Returning default value for key: " + key);
        return defaultValue;
    }
    std::string value = firebase->GetRemoteConfigValue(key).StringValue();
    SdkLog::Log(kPlace, "Retrieved remote string value for key: " + key + ". Value: " + value);
    return value;
}

// ---------------------------------------------------------------- analytics

bool FirebaseManager::NotReadyForAnalytics() {
    if (_FirebaseOkToUse && Firebase() != nullptr) return false;
    SdkLog::LogWarning(kPlace, "[Firebase] Firebase is not ready for analytics logging.");
    return true;
}

void FirebaseManager::logEvent(const std::string& eventName) {
    if (isQualityPoor()) return;
    // Outside the guard below, so the bridge is expected to deal with its own errors;
    // ByteBrewHelper is declared to catch what its operations throw.
    if (byteBrewBridge_) byteBrewBridge_->logEvent(eventName);
    if (NotReadyForAnalytics()) return;
    Guarded(fmt::format("[Error] Exception while logging event '{}' to Firebase: ", eventName), [&] {
        Firebase()->LogEvent(eventName);
        SdkLog::Log(kPlace, "[Firebase] Event Logged: " + eventName);
    });
}

void FirebaseManager::logEventWithIntValueParameter(const std::string& eventName,
                                                    const std::string& parameterName, int parameterValue) {
    if (isQualityPoor()) return;
    // The bridge takes text parameters only, so the number is converted for it; Firebase receives
    // it as a 64-bit integer below.
    if (byteBrewBridge_)
        byteBrewBridge_->logCustomEvent(eventName, parameterName, std::to_string(parameterValue));
    if (NotReadyForAnalytics()) return;
    Guarded(
        fmt::format("[Error] Exception while logging event '{}' with int parameter to Firebase: ", eventName),
        [&] {
            // Without a parameter name there is nothing to attach the value to, so the event goes
            // out bare instead of being lost.
            if (parameterName.empty()) {
                Firebase()->LogEvent(eventName);
                SdkLog::Log(kPlace, "[Firebase] Event Logged (without parameters): " + eventName);
                return;
            }
            Firebase()->LogEvent(eventName, {platform::AnalyticsParameter{
                                                parameterName, static_cast<std::int64_t>(parameterValue)}});
            SdkLog::Log(kPlace, fmt::format("[Firebase] Parameterized Event Logged: {} | {} = {}", eventName,
                                            parameterName, parameterValue));
        });
}

void FirebaseManager::LogEventWithStringValueParameter(const std::string& eventName,
                                                       const std::string& parameterName,
                                                       const std::string& parameterValue) {
    if (isQualityPoor()) return;
    if (byteBrewBridge_) byteBrewBridge_->logCustomEvent(eventName, parameterName, parameterValue);
    if (NotReadyForAnalytics()) return;
    Guarded(
        fmt::format("[Error] Exception while logging event '{}' with string parameter to Firebase: ",
                    eventName),
        [&] {
            // An empty value is treated like an empty name: Firebase gets the event without the
            // parameter. The bridge has already been given both strings unchanged.
            if (parameterName.empty() || parameterValue.empty()) {
                Firebase()->LogEvent(eventName);
                SdkLog::Log(kPlace, "[Firebase] Event Logged (without parameters): " + eventName);
                return;
            }
            Firebase()->LogEvent(eventName, {platform::AnalyticsParameter{parameterName, parameterValue}});
            SdkLog::Log(kPlace, "[Firebase] Parameterized Event Logged: " + eventName + " | " +
                                    parameterName + " = " + parameterValue);
        });
}

// Goes to Firebase only; unlike the other event methods it does not call the bridge. Each value is
// converted by ToParameter, so an unsupported one is sent as text and does not stop the event.
void FirebaseManager::logEventWithParameter(const std::string& eventName, const EventParameters& parameters) {
    if (isQualityPoor() || NotReadyForAnalytics()) return;
    Guarded(fmt::format("[Error] Exception while logging event '{}' to Firebase: ", eventName), [&] {
        std::vector<platform::AnalyticsParameter> converted;
        converted.reserve(parameters.size());
        for (const auto& [name, value] : parameters) converted.push_back(ToParameter(name, value));
        Firebase()->LogEvent(eventName, converted);
        SdkLog::Log(kPlace, "[Firebase] Event Logged: " + eventName);
    });
}

// Records the level that later ad and power-up events refer to, then reports the progress to the
// bridge and to Firebase. The status name is the Firebase event name. On a device judged poor the
// method returns first, so the stored level does not change either.
void FirebaseManager::logLevelProgression(LevelStatus levelStatus, LevelType levelType, int LevelNumber,
                                          LevelFailReason levelFailReason) {
    if (isQualityPoor()) return;
    Guarded("Exception while logging progressions ", [&] {
        const std::string status = EnumName(levelStatus);
        const std::string type = EnumName(levelType);
        const std::string reason = EnumName(levelFailReason);
        SdkLog::Log(kPlace, "ProgressionEvent::" + status + ":" + type + ":" + std::to_string(LevelNumber) +
                                ": " + reason);
        // Stored ahead of the bridge and the Firebase checks, so the level is right for later
        // events even if sending fails or logging is switched off.
        currentLevelNumber = LevelNumber;
        currentLevelStatus = status;
        currentLevelType = type;
        if (byteBrewBridge_)
            byteBrewBridge_->logLevelProgression(levelStatus, levelType, LevelNumber, levelFailReason);
        const Yieldra* sdk = Yieldra::Current();
        if (!_FirebaseOkToUse || Firebase() == nullptr) {
            SdkLog::LogWarning(
                kPlace, "Firebase has issues cannot log Event, Cannot Log Progression Event to Firebase.");
        } else if (sdk != nullptr && !sdk->enableFirebaseLogs) {
            SdkLog::Log(kPlace,
                        "Firebase Custom Logs are Disabled, Cannot Log Progression Event to Firebase.");
        } else {
            const int day = sdk != nullptr ? sdk->UserDayPlayingTheGame : 0;
            Firebase()->LogEvent(status, {{"LevelType", type},
                                          {"LevelNo", static_cast<std::int64_t>(LevelNumber)},
                                          {"LevelFailReason", reason},
                                          {"CurrentDay", std::to_string(day)}});
        }
    });
}

void FirebaseManager::logPowerUpUsage(PowerUpNames powerUpNameStandardized,
                                      const std::string& powerUpNameAsPerGame) {
    const std::string standard = EnumName(powerUpNameStandardized);
    // Written before the quality gate, so the power-up use appears in the log even when no event
    // is sent.
    SdkLog::Log(kPlace, fmt::format("PowerUp Used::: {} ::: {} ", standard, powerUpNameAsPerGame) +
                            fmt::format("LevelNo: {}, LevelType: {}", currentLevelNumber, currentLevelType));
    if (isQualityPoor()) return;
    Guarded("Exception while logging PowerUp usage: ", [&] {
        if (byteBrewBridge_) byteBrewBridge_->logPowerUpUsage(powerUpNameStandardized, powerUpNameAsPerGame);
        const Yieldra* sdk = Yieldra::Current();
        // The log switch is tested before readiness, so with custom logs off there is no warning
        // about Firebase; the bridge has had its event by then.
        if (sdk != nullptr && !sdk->enableFirebaseLogs) {
            engine::Debug::Log("Firebase Custom Logs are disabled. No custom event will be logged.");
        } else if (_FirebaseOkToUse && Firebase() != nullptr) {
            Firebase()->LogEvent("PowerUpUsed", {{"LevelType", currentLevelType},
                                                 {"LevelNo", static_cast<std::int64_t>(currentLevelNumber)},
                                                 {"StandardPowerUpName", standard},
                                                 {"GamePowerUpName", powerUpNameAsPerGame}});
        } else {
            SdkLog::LogWarning(kPlace, "Firebase has issues, cannot log event.");
        }
    });
}

// Names the three-hour slot of an hour on a twelve-hour clock. Hour 14 gives start 12 and the text
// "12_03_PM"; hour 10 gives "09_12_AM"; hour 23 gives "09_12_PM". The suffix belongs to the start
// of the slot.
std::string FirebaseManager::TimeOfDaySlot(int hour) {
    // Wraps any number into 0 to 23, so -1 becomes 23 and 24 becomes 0.
    const int h = ((hour % 24) + 24) % 24;
    // Integer division drops the remainder: 14 / 3 is 4, times 3 is 12.
    const int start = h / 3 * 3;
    auto twelveHour = [](int value) {
        const int v = value % 12;
        // Midnight and noon leave remainder 0 and are shown as 12; this also covers the slot end
        // 24.
        return v == 0 ? 12 : v;
    };
    return fmt::format("{:02}_{:02}_{}", twelveHour(start), twelveHour(start + 3), h < 12 ? "AM" : "PM");
}

// Uses the device's local hour, so the event for 14:20 is "TimeOfTheDay_GameStart_12_03_PM". It
// goes through logEvent and so passes the same gates and reaches the bridge too.
void FirebaseManager::LogGameStartTimeOfTheDay() {
    Guarded("Exception while Logging TimeOfTheDay ", [this] {
        const std::string text = "GameStart_" + TimeOfDaySlot(engine::WallClock::LocalNow().hour);
        SdkLog::Log(kPlace, "Game session started at: " + text);
        logEvent("TimeOfTheDay_" + text);
    });
}

// ---------------------------------------------------------------- sessions

bool FirebaseManager::shouldShowOpenAdsOnStartUpBasedOnSessionNumber() {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    std::shared_ptr<Placeholder> entry = reader.getPlceHolderObj(std::string_view(reader.OpenAdPlaceHolder));
    const Yieldra* sdk = Yieldra::Current();
    const int session = sdk != nullptr ? sdk->SDKsessionNumber : 0;
    if (entry && session >= entry->OpenAd.LaunchOpenAdSessionNumber && entry->OpenAd.ShowOnLaunch) {
        SdkLog::Log(kPlace, "Session Check Matched for OpenAds. Should Show OpenAds.");
        return true;
    }
    SdkLog::Log(kPlace, "OpenAds are Disabled because of Session Numbers.");
    return false;
}

void FirebaseManager::updateSessionNumber() {
    Yieldra* sdk = Yieldra::Current();
    const int current = sdk != nullptr ? sdk->SDKsessionNumber : 0;
    // The stored number wins; the SDK object's own number is used only when nothing has been saved
    // yet.
    const int stored = engine::PlayerPrefs::GetInt(kSessionKey, current);
    // Steps the count without ever leaving the valid range: 4 becomes 5, a negative number
    // restarts at 1, and the largest int stays as it is because adding one would overflow.
    const int next = stored < 0 ? 1 : (stored == std::numeric_limits<int>::max() ? stored : stored + 1);
    if (sdk != nullptr) sdk->SDKsessionNumber = next;
    engine::PlayerPrefs::SetInt(kSessionKey, next);
    // Saved at once, so the new number is not left waiting for a later save if the app is closed
    // early.
    engine::PlayerPrefs::Save();
    SdkLog::Log(kPlace, "User Session No is " + std::to_string(next));
}
