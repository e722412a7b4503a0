#pragma once
// Firebase as the SDK uses it: the dependency check and the default app, Analytics, Remote Config,
// Crashlytics and Cloud Messaging.
//
// Threads: task answers (dependency check, Remote Config defaults, fetch, activate) arrive once, on the main
// thread. The messaging token arrives on a worker thread.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/FirebaseTypes.h"

namespace platform {

using FirebaseTaskCallback = std::function<void(const FirebaseTaskResult&)>;

class IFirebase {
public:
    virtual ~IFirebase() = default;

    virtual void CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onDone) = 0;
    virtual void CreateDefaultApp() = 0;

    // Analytics.
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetConsent(
        const std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>>& consent) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;

    // Remote Config. HasRemoteConfig() is false when the default instance is missing; the other calls then
    // answer Failed.
    virtual bool HasRemoteConfig() const = 0;
    virtual void SetRemoteConfigDefaults(
        const std::vector<std::pair<std::string, RemoteConfigDefault>>& defaults,
        FirebaseTaskCallback onDone) = 0;
    virtual void FetchRemoteConfig(double cacheExpirySeconds, FirebaseTaskCallback onDone) = 0;
    virtual void ActivateRemoteConfig(FirebaseTaskCallback onDone) = 0;
    virtual RemoteConfigValue GetRemoteConfigValue(const std::string& key) const = 0;

    // Crashlytics.
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;

    // Cloud Messaging: the token-received notification.
    using ListenerId = std::uint64_t;
    virtual ListenerId AddTokenReceivedListener(std::function<void(const std::string& token)> listener) = 0;
    virtual void RemoveTokenReceivedListener(ListenerId id) = 0;
};

}  // namespace platform
