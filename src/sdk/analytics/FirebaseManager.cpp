#include "sdk/analytics/FirebaseManager.h"

#include <memory>
#include <utility>

#include "platform/analytics/IFirebase.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {

constexpr std::string_view kPlace = "FirebaseManager";

std::unique_ptr<FirebaseManager>& Slot() {
    static std::unique_ptr<FirebaseManager> instance;
    return instance;
}

}  // namespace

FirebaseManager& FirebaseManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<FirebaseManager>();
    return *Slot();
}

void FirebaseManager::ResetInstance() { Slot().reset(); }

void FirebaseManager::InitializeFirebase(bool WasInternetOff) {
    (void)WasInternetOff;
    SdkLog::Log(kPlace, "Call Sent to Initialize Firebase Method");
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) {
        SdkLog::LogWarning(kPlace, "No SDK object: Firebase start-up skipped.");
        return;
    }
    if (!sdk->checkForInternetOnly()) {
        sdk->StartOpenAdLogic_cr("InternetCheck", 0.5f);
        return;
    }
    if (canCallStartUpScene) sdk->StartOpenAdBackUp();
}

bool FirebaseManager::isQualityPoor() {
    if (!DisableSDKOnLowMemory || !poorDeviceProbe_ || !poorDeviceProbe_()) return false;
    SdkLog::LogWarning(kPlace, "Device Quality Poor : SDK Working Stopped.");
    return true;
}

bool FirebaseManager::NotReadyForAnalytics() {
    if (_FirebaseOkToUse && SdkServices::Get().firebase != nullptr) return false;
    SdkLog::LogWarning(kPlace, "[Firebase] Firebase is not ready for analytics logging.");
    return true;
}

void FirebaseManager::logEvent(const std::string& eventName) {
    if (isQualityPoor() || NotReadyForAnalytics()) return;
    SdkServices::Get().firebase->LogEvent(eventName);
    SdkLog::Log(kPlace, "[Firebase] Event Logged: " + eventName);
}

void FirebaseManager::logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                                    int parameterValue) {
    if (isQualityPoor() || NotReadyForAnalytics()) return;
    if (parameterName.empty()) {
        SdkServices::Get().firebase->LogEvent(eventName);
        SdkLog::Log(kPlace, "[Firebase] Event Logged (without parameters): " + eventName);
        return;
    }
    SdkServices::Get().firebase->LogEvent(
        eventName, {platform::AnalyticsParameter{parameterName, static_cast<std::int64_t>(parameterValue)}});
    SdkLog::Log(kPlace, "[Firebase] Parameterized Event Logged: " + eventName + " | " + parameterName + " = " +
                            std::to_string(parameterValue));
}

void FirebaseManager::LogEventWithStringValueParameter(const std::string& eventName,
                                                       const std::string& parameterName,
                                                       const std::string& parameterValue) {
    if (isQualityPoor() || NotReadyForAnalytics()) return;
    if (parameterName.empty() || parameterValue.empty()) {
        SdkServices::Get().firebase->LogEvent(eventName);
        SdkLog::Log(kPlace, "[Firebase] Event Logged (without parameters): " + eventName);
        return;
    }
    SdkServices::Get().firebase->LogEvent(eventName, {platform::AnalyticsParameter{parameterName, parameterValue}});
    SdkLog::Log(kPlace,
                "[Firebase] Parameterized Event Logged: " + eventName + " | " + parameterName + " = " + parameterValue);
}

void FirebaseManager::LogAdShowRequestedData(int adFormat, Placeholders placeholderName,
                                             const std::string& subPlaceholder, const std::string& adPlatform) {
    (void)adFormat, (void)placeholderName, (void)subPlaceholder, (void)adPlatform;
    if (isQualityPoor() || !_FirebaseOkToUse) return;
}

long long FirebaseManager::GetRemoteLong(const std::string& key, long long defaultValue) {
    SdkLog::LogWarning(kPlace, "Firebase not ready. Returning default value for key: " + key);
    return defaultValue;
}

bool FirebaseManager::GetRemoteValueBool(const std::string& key, bool defaultValue) {
    SdkLog::LogWarning(kPlace, "Firebase not ready. Returning default value for key: " + key);
    return defaultValue;
}

double FirebaseManager::GetRemoteValueDouble(const std::string& key, double defaultValue) {
    SdkLog::LogWarning(kPlace, "Firebase not ready. Returning default value for key: " + key);
    return defaultValue;
}

std::string FirebaseManager::GetRemoteValueString(const std::string& key, const std::string& defaultValue) {
    SdkLog::LogWarning(kPlace, "Firebase not ready. Returning default value for key: " + key);
    return defaultValue;
}

void FirebaseManager::setFirebaseRemoteValuesGameLogicFN(std::function<void()> defaultsHook,
                                                        std::function<void()> valuesHook) {
    customRemoteValuesFuntion = std::move(defaultsHook);
    setGameLogicRemoteValuesFuntion = std::move(valuesHook);
}
