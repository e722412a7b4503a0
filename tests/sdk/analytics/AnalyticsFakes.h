/*
 * Stands in for the services behind the analytics code, so a test can set the answers first and
 * read back the calls afterwards. FakeFirebase runs a scripted callback before the call returns,
 * which lets a chain of defaults, fetch and activation finish within one call; remote values
 * become readable only once an activation has succeeded. FakeByteBrew turns each call into one
 * line of text in a single list, which keeps the order across different methods. FakeQuality holds
 * the latest switches and notes their state when an adjustment is asked for.
 */
#pragma once
// Recording fakes of what FirebaseManager talks to: Firebase itself (scripted answers, delivered at once on
// the calling thread, which is the main thread in these tests), the ByteBrew bridge and the quality
// controller.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/IFirebase.h"
#include "sdk/analytics/IByteBrewBridge.h"
#include "sdk/analytics/IQualityControl.h"

namespace analyticstest {

class FakeFirebase : public platform::IFirebase {
public:
    struct Event {
        std::string name;
        std::vector<platform::AnalyticsParameter> parameters;
    };

    // ---- script
    std::optional<platform::FirebaseDependencyStatus> dependency =
        platform::FirebaseDependencyStatus::Available;
    bool hasRemoteConfig = true;
    platform::FirebaseTaskOutcome defaultsOutcome = platform::FirebaseTaskOutcome::Succeeded;
    // The throw comes before anything is stored or answered, so defaultsSet keeps its old content
    // and the callback never runs.
    bool throwOnDefaults = false;
    platform::FirebaseTaskOutcome fetchOutcome = platform::FirebaseTaskOutcome::Succeeded;
    platform::FirebaseTaskOutcome activateOutcome = platform::FirebaseTaskOutcome::Succeeded;
    std::map<std::string, std::string> remote;  // active values once activated

    // ---- records
    std::vector<Event> events;
    // Replaced as a whole by each SetConsent call, while events and the two collection lists grow,
    // so only the last consent can be read.
    std::vector<std::pair<platform::FirebaseConsentType, platform::FirebaseConsentStatus>> consent;
    std::vector<bool> analyticsCollection;
    std::vector<bool> crashlytics;
    std::vector<std::pair<std::string, platform::RemoteConfigDefault>> defaultsSet;
    mutable std::vector<std::string> keysRead;  // every key read, in order
    // Empty until a fetch is requested, which tells no fetch at all from a fetch with an expiry of
    // 0.
    std::optional<double> fetchExpiry;
    int dependencyChecks = 0;
    int defaultApps = 0;
    bool activated = false;

    void CheckAndFixDependencies(std::function<void(platform::FirebaseDependencyStatus)> onDone) override {
        ++dependencyChecks;
        if (dependency) onDone(*dependency);  // none: Firebase never answers
    }
    void CreateDefaultApp() override { ++defaultApps; }
    // Stored with an empty parameter list, so the record looks the same as one from the other
    // overload called with no parameters.
    void LogEvent(const std::string& name) override { events.push_back({name, {}}); }
    void LogEvent(const std::string& name,
                  const std::vector<platform::AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    void SetConsent(
        const std::vector<std::pair<platform::FirebaseConsentType, platform::FirebaseConsentStatus>>& value)
        override {
        consent = value;
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { analyticsCollection.push_back(enabled); }
    bool HasRemoteConfig() const override { return hasRemoteConfig; }
    void SetRemoteConfigDefaults(
        const std::vector<std::pair<std::string, platform::RemoteConfigDefault>>& values,
        platform::FirebaseTaskCallback onDone) override {
        if (throwOnDefaults) throw std::runtime_error("defaults rejected");
        defaultsSet = values;
        onDone({defaultsOutcome, Error(defaultsOutcome, "defaults")});
    }
    void FetchRemoteConfig(double cacheExpirySeconds, platform::FirebaseTaskCallback onDone) override {
        fetchExpiry = cacheExpirySeconds;
        onDone({fetchOutcome, Error(fetchOutcome, "fetch")});
    }
    void ActivateRemoteConfig(platform::FirebaseTaskCallback onDone) override {
        // Set before the callback so that values read inside it are already the activated ones. A
        // later activation that fails clears the flag and hides the remote values again.
        activated = activateOutcome == platform::FirebaseTaskOutcome::Succeeded;
        onDone({activateOutcome, Error(activateOutcome, "activate")});
    }
    platform::RemoteConfigValue GetRemoteConfigValue(const std::string& key) const override {
        // Noted before the lookup, so keys that are missing or read before activation are listed
        // too. The list is mutable because this method is const.
        keysRead.push_back(key);
        auto it = remote.find(key);
        if (activated && it != remote.end()) return {it->second, platform::RemoteConfigValue::Source::Remote};
        return {};
    }
    void SetCrashlyticsCollectionEnabled(bool enabled) override { crashlytics.push_back(enabled); }
    ListenerId AddTokenReceivedListener(std::function<void(const std::string&)>) override { return 1; }
    void RemoveTokenReceivedListener(ListenerId) override {}

    // Gives the first event of that name, or null when there is none. The pointer leads into
    // events, so it holds only until the next event is logged.
    const Event* Find(const std::string& name) const {
        for (const Event& e : events)
            if (e.name == name) return &e;
        return nullptr;
    }

private:
    static std::string Error(platform::FirebaseTaskOutcome outcome, const char* what) {
        return outcome == platform::FirebaseTaskOutcome::Succeeded ? "" : std::string(what) + " went wrong";
    }
};

class FakeByteBrew : public IByteBrewBridge {
public:
    void logEvent(const std::string& eventName) override { calls.push_back("logEvent:" + eventName); }
    void logCustomEvent(const std::string& eventName, const std::string& parameterName,
                        const std::string& parameterValue) override {
        calls.push_back("logCustomEvent:" + eventName + ":" + parameterName + "=" + parameterValue);
    }
    void logLevelProgression(LevelStatus status, LevelType type, int number,
                             LevelFailReason reason) override {
        calls.push_back("logLevelProgression:" + EnumName(status) + ":" + EnumName(type) + ":" +
                        std::to_string(number) + ":" + EnumName(reason));
    }
    void logPowerUpUsage(PowerUpNames standard, const std::string& game) override {
        calls.push_back("logPowerUpUsage:" + EnumName(standard) + ":" + game);
    }
    // The last two flags are not recorded, so a test cannot check them here. The micros are added
    // only when a value is given: 1500 ends the line with ":1500", no value ends it with the
    // sub-placement.
    void logAdmobData(AdStatus status, AdFormats format, const std::string& placement,
                      const std::string& subPlacement, const std::optional<platform::AdmobAdValue>& value,
                      bool, bool) override {
        calls.push_back("logAdmobData:" + EnumName(status) + ":" + EnumName(format) + ":" + placement + ":" +
                        subPlacement + (value ? ":" + std::to_string(value->valueMicros) : ""));
    }
    void logMaxAdData(AdStatus status, AdFormats format, const std::string& placement,
                      const std::string& subPlacement,
                      const std::optional<platform::MaxAdInfo>& info) override {
        calls.push_back("logMaxAdData:" + EnumName(status) + ":" + EnumName(format) + ":" + placement + ":" +
                        subPlacement + (info ? ":" + info->networkName : ""));
    }
    void LogAdShowRequestedData(AdFormats format, const std::string& placement,
                                const std::string& subPlacement, const std::string& platformName) override {
        calls.push_back("LogAdShowRequestedData:" + EnumName(format) + ":" + placement + ":" + subPlacement +
                        ":" + platformName);
    }
    // The hook is kept but not run; a test calls remoteHook itself to play a remote update.
    void setRemoteConfigOnSuccess(std::function<void()> hook) override {
        calls.push_back("setRemoteConfigOnSuccess");
        remoteHook = std::move(hook);
    }
    std::vector<std::string> calls;
    std::function<void()> remoteHook;
};

class FakeQuality : public IQualityControl {
public:
    void SetRemoteSwitches(bool enable, bool keepChecking, bool changeResolution) override {
        enabled = enable;
        keep = keepChecking;
        resolution = changeResolution;
        ++switchCalls;
    }
    bool IsQualityAdjusterEnabled() const override { return enabled; }
    bool IsQualityPoor() const override { return poor; }
    // Copies the switch as it stands at this moment, which shows whether it was already on when
    // the adjustment was asked for. A second call overwrites the copy.
    void AdjustQualitySettings(const std::string& caller) override {
        adjustCallers.push_back(caller);
        enabledAtAdjust = enabled;
    }
    bool enabled = false;
    bool keep = false;
    bool resolution = false;
    bool poor = false;
    int switchCalls = 0;
    bool enabledAtAdjust = false;
    std::vector<std::string> adjustCallers;
};

}  // namespace analyticstest
