/*
 * Starts SolarEngine once its key, its switch and its service are all present, then turns ad
 * payments into impression records for it. Awake settles which component is the registered one and
 * leaves a hook for the messaging token. Start-up runs pre-initialisation, then initialisation,
 * and the service's answers come back through the main-thread dispatcher to set isSolarInitialized
 * or gaveUp_. The tracking methods wait only for SolarInit_Sent, not for a success answer, so
 * payments are handed over as soon as the initialisation has been asked for.
 */
#include "sdk/analytics/Yieldra_SolarEngine.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "platform/analytics/ISolarEngine.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {

constexpr const char* kNotReady =
    "Either SolarEngine SDK is not Inited or SolarEngine Yieldra Obj is Not Placed in Scene";

// Read afresh on each call and null when no service is installed, so callers test the result
// before using it.
platform::ISolarEngine* SolarEngine() {
    return SdkServices::Get().solarEngine;
}

// Looked up for each payment, so a factor changed by remote configuration applies from the next
// payment on.
double AFactor() {
    return FirebaseManager::Instance().A_Factor;
}

}  // namespace

engine::Ref<Yieldra_SolarEngine> Yieldra_SolarEngine::instance_;

Yieldra_SolarEngine* Yieldra_SolarEngine::Current() {
    return instance_.get();
}

// A component found by the lookup is returned without being registered here. Only Awake sets
// instance_ and ObjAddedToScene, so until it has run on that component the tracking methods log a
// warning and send nothing.
Yieldra_SolarEngine* Yieldra_SolarEngine::Instance() {
    if (instance_) return instance_.get();
    if (Yieldra_SolarEngine* found = engine::FindObjectOfType<Yieldra_SolarEngine>(true)) return found;
    engine::GameObject* object = engine::GameObject::Create("Yieldra_SolarEngine");
    if (object == nullptr) return nullptr;
    return object->AddComponent<Yieldra_SolarEngine>();
}

void Yieldra_SolarEngine::Awake() {
    if (instance_ && instance_.get() != this) {
        // Marked before the destroy request because OnDestroy reads the flag. The early return
        // keeps a duplicate from replacing instance_ or installing its own token hook.
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    ObjAddedToScene = true;
    // A child of the SDK object goes where its parent goes; a root object is kept by itself.
    if (transform().parent() == nullptr) engine::Object::DontDestroyOnLoad(&gameObject());
    // The messaging token is fetched once Firebase's dependencies are resolved.
    FirebaseManager::Instance().SetDependenciesResolvedHook([] {
        // The bridge is looked up when the hook runs instead of being captured, so the hook holds
        // no pointer to a component that may be gone by then.
        if (Yieldra_SolarEngine* bridge = Yieldra_SolarEngine::Instance())
            bridge->setFirebaseMessagingToken();
    });
}

void Yieldra_SolarEngine::OnDestroy() {
    if (duplicate_) return;
    // The listener id means something only to the service that issued it. If the services now hold
    // another Firebase object, the stored pointer is compared but never dereferenced.
    if (tokenSource_ != nullptr && tokenSource_ == SdkServices::Get().firebase)
        tokenSource_->RemoveTokenReceivedListener(tokenListener_);
    tokenSource_ = nullptr;
}

// ---------------------------------------------------------------- start-up

void Yieldra_SolarEngine::initSolarEngine() {
    // Each of the three checks below sets gaveUp_ before returning, so hasSettled() turns true
    // even though no answer from the service will follow.
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr || sdk->SolarEngineID.empty()) {
        // Attribution cannot start without its key; the game goes on without it.
        SdkLog::LogError(kPlace, "Solar Engine ID not Provided. SolarEngine stays off; the game goes on.");
        gaveUp_ = true;
        return;
    }
    if (!ObjAddedToScene || !sdk->EnableSolarEngine) {
        SdkLog::LogWarning(kPlace, "SolarEngine Obj is Not Added to Scene.");
        gaveUp_ = true;
        return;
    }
    platform::ISolarEngine* solar = SolarEngine();
    if (solar == nullptr) {
        SdkLog::LogWarning(kPlace, "No SolarEngine service: attribution stays off.");
        gaveUp_ = true;
        return;
    }
    // Must come before InitSeSdk: the service has a failure code of its own for an initialisation
    // without this step, handled in onInitCallback.
    solar->PreInitSeSdk(sdk->SolarEngineID);

    platform::SolarEngineConfig config;
    config.logEnabled = true;
    config.isEnable2GReporting = true;
    config.isKidsAppEnabled = sdk->UserTypeChild;
    config.isGDPRArea = false;
    config.isCoppaEnabled = false;
    // A child user overrides consent: with UserTypeChild and consentValue both true the result is
    // false, and both personalisation fields below are off.
    const bool personalised = !sdk->UserTypeChild && sdk->consentValue;
    config.adPersonalizationEnabled = personalised;
    config.adUserDataEnabled = personalised;
    // The answers come on SolarEngine's thread: hop to the main thread, and only while the bridge lives.
    engine::Ref<Yieldra_SolarEngine> self(this);
    // The map is copied into the queued action, because the reference is only good for the
    // duration of this call. The weak reference is resolved on the main thread, when the action
    // runs.
    config.attributionCallback = [self](int code, const std::map<std::string, std::string>& data) {
        MainThreadDispatcher::Execute([self, code, data] {
            if (Yieldra_SolarEngine* bridge = self.get()) bridge->attributionCallback(code, data);
        });
    };
    config.initCompletedCallback = [self](int code) {
        MainThreadDispatcher::Execute([self, code] {
            if (Yieldra_SolarEngine* bridge = self.get()) bridge->onInitCallback(code);
        });
    };
    solar->InitSeSdk(sdk->SolarEngineID, config);
    // Set as soon as the request is out, without waiting for the answer; this is the flag that
    // opens the tracking methods.
    SolarInit_Sent = true;
    SdkLog::LogWarning(kPlace, "Init Call Sent from Wrapper");
}

// Success returns early and so leaves gaveUp_ alone. Every other code breaks out to the shared
// ending, an unlisted one without a log line.
void Yieldra_SolarEngine::onInitCallback(int code) {
    switch (code) {
        case platform::kSolarEngineInitSuccess:
            SdkLog::Log(kPlace, "Initialization success");
            isSolarInitialized = true;
            return;
        case platform::kSolarEngineNotPreInitialized:
            SdkLog::LogWarning(kPlace, "Initialization failed, as pre-initialization is not called");
            break;
        case platform::kSolarEngineIllegalAppKey:
            SdkLog::LogWarning(kPlace, "Initialization failed, due to illegal appkey");
            break;
        case platform::kSolarEngineNullContext:
            SdkLog::LogWarning(kPlace, "Initialization failed, due to null context (Android only)");
            break;
        case platform::kSolarEngineMissingDistinctId:
            SdkLog::LogWarning(kPlace, "Initialization failed, due to missing distinct_id (Android only)");
            break;
        default:
            break;
    }
    // Any answer but success ends the start-up: no attribution answer follows a failed initialisation.
    gaveUp_ = true;
}

void Yieldra_SolarEngine::attributionCallback(int code, const std::map<std::string, std::string>& data) {
    (void)data;
    // The code is logged but not tested: any attribution answer counts as proof that the service
    // is running, so hasSettled() holds even if the initialisation answer has not been handled
    // yet.
    isSolarInitialized = true;
    SdkLog::Log(kPlace, "Attribution Callack with Code: " + std::to_string(code));
}

void Yieldra_SolarEngine::setFirebaseMessagingToken() {
    platform::IFirebase* firebase = SdkServices::Get().firebase;
    if (firebase == nullptr) return;
    // Dropping the earlier listener first means that a second run against the same service leaves
    // one subscription, not two.
    if (tokenSource_ != nullptr && tokenSource_ == firebase)
        firebase->RemoveTokenReceivedListener(tokenListener_);
    engine::Ref<Yieldra_SolarEngine> self(this);
    tokenListener_ = firebase->AddTokenReceivedListener([self](const std::string&) {
        MainThreadDispatcher::Execute([self] {
            if (Yieldra_SolarEngine* bridge = self.get()) bridge->OnTokenReceived();
        });
    });
    tokenSource_ = firebase;
    SdkLog::Log(kPlace, "Firebase Messaging Token Set.");
}

void Yieldra_SolarEngine::OnTokenReceived() {
    SdkLog::Log(kPlace, "Firebase Messaging Token Recieved.");
}

// ---------------------------------------------------------------- revenue

int Yieldra_SolarEngine::getAdType(AdFormats format) {
    switch (format) {
        case AdFormats::Banner:
            return 5;
        case AdFormats::MedRect:
            return 10;
        case AdFormats::OpenAd:
            return 2;
        case AdFormats::Interestitial:
            return 3;
        case AdFormats::RewardedVideo:
            return 1;
        case AdFormats::RewardedInterestitial:
            return 4;
        case AdFormats::NativeAds:
            return 6;
    }
    // Placed after the switch instead of in a default case, so a compiler's switch warning can
    // still point out a newly added format without a code.
    return 0;
}

void Yieldra_SolarEngine::trackMaxRevenue(const platform::MaxAdInfo& info, AdFormats format) {
    platform::ISolarEngine* solar = SolarEngine();
    if (!SolarInit_Sent || !ObjAddedToScene || solar == nullptr) {
        SdkLog::LogWarning(kPlace, kNotReady);
        return;
    }
    platform::SolarEngineImpression impression;
    impression.adNetworkPlatform = info.networkName;
    impression.mediationPlatform = "max";
    impression.adNetworkAdId = info.adUnitIdentifier;
    impression.adType = getAdType(format);
    // A revenue of 0.002 with a factor of 1.5 gives 0.002 x 1.5 x 1000 = 3.0. The log line below
    // shows the raw 0.002, without the factor.
    impression.ecpm = info.revenue * AFactor() * 1000.0;
    impression.currency = "USD";
    impression.isRenderSuccess = true;
    solar->TrackAdImpression(impression);
    SdkLog::LogHiddenWarning(kPlace, fmt::format("MMP Log Successful for Max Data Logged with EventName "
                                                 "ad_revenue and Format {} and Revenue {}",
                                                 EnumName(format), info.revenue));
}

void Yieldra_SolarEngine::trackAdmobRevenue(const platform::AdmobAdValue& value, AdFormats format) {
    platform::ISolarEngine* solar = SolarEngine();
    if (!SolarInit_Sent || !ObjAddedToScene || solar == nullptr) {
        SdkLog::LogWarning(kPlace, kNotReady);
        return;
    }
    // The paid value in currency units, in single precision as the network reports it.
    const float revenue = static_cast<float>(value.valueMicros) / 1000000.0f;
    platform::SolarEngineImpression impression;
    impression.adNetworkPlatform = "Admob";
    impression.mediationPlatform = "Admob";
    impression.adType = getAdType(format);
    // A payment of 2500 micros is 0.0025 in currency units, so with a factor of 1 the eCPM is
    // about 2.5. The value is widened to double before the multiplication, but keeps its
    // single-precision rounding.
    impression.ecpm = AFactor() * static_cast<double>(revenue) * 1000.0;
    // The currency comes from the payment itself, unlike the MAX path, which always records USD.
    impression.currency = value.currencyCode;
    impression.isRenderSuccess = true;
    solar->TrackAdImpression(impression);
    SdkLog::LogHiddenWarning(kPlace, fmt::format("MMP Log Successful for Admob Data Logged with EventName "
                                                 "ad_revenue and Format {} and Revenue {}",
                                                 EnumName(format), revenue));
}
