#pragma once
// The simulated Firebase, scripted by the scenario's "firebase" section.
//
// - The dependency check answers once, on the main thread, after dependencyDelay with dependencyStatus.
// - Remote Config is missing when remoteConfigMissing; then its tasks answer Failed. Otherwise defaults are
//   set at the next frame; a fetch answers after fetchDelay with the scripted outcome (Failed when offline at
//   the call); a successful fetch holds the scripted values until an activation (activateDelay, scripted
//   outcome) makes them active. Values read: active remote value, else default, else the static value.
// - Analytics events, consent and collection switches are recorded in the service log; events sent while
//   collection is off are marked dropped.
// - The messaging token arrives on the worker thread messagingTokenDelay after the first subscription (at
//   once for later subscribers).

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/analytics/IFirebase.h"

namespace platform {

class FirebaseSimulation : public IFirebase {
public:
    FirebaseSimulation(ServiceRuntime& runtime, const Scenario::Firebase& script);
    ~FirebaseSimulation() override;

    void CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onDone) override;
    void CreateDefaultApp() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetConsent(
        const std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>>& consent) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    bool HasRemoteConfig() const override;
    void SetRemoteConfigDefaults(const std::vector<std::pair<std::string, RemoteConfigDefault>>& defaults,
                                 FirebaseTaskCallback onDone) override;
    void FetchRemoteConfig(double cacheExpirySeconds, FirebaseTaskCallback onDone) override;
    void ActivateRemoteConfig(FirebaseTaskCallback onDone) override;
    RemoteConfigValue GetRemoteConfigValue(const std::string& key) const override;
    void SetCrashlyticsCollectionEnabled(bool enabled) override;
    ListenerId AddTokenReceivedListener(std::function<void(const std::string& token)> listener) override;
    void RemoveTokenReceivedListener(ListenerId id) override;

    // The messaging token this simulation hands out.
    static constexpr const char* kToken = "sim-fcm-token-7f3a";

private:
    void Log(const char* call, const Args& args) const { runtime_.log().Write("firebase", call, args); }
    void AnswerTask(const char* call, Delay delay, FirebaseTaskResult result, FirebaseTaskCallback onDone,
                    std::function<void()> onSuccess);

    ServiceRuntime& runtime_;
    const Scenario::Firebase script_;
    mutable std::mutex mutex_;
    bool collectionEnabled_ = true;
    std::map<std::string, std::string> defaults_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::map<std::string, std::string> active_;
    std::map<ListenerId, std::function<void(const std::string&)>> tokenListeners_;
    ListenerId lastListener_ = 0;
    std::optional<double> tokenReadyAt_;
};

}  // namespace platform
