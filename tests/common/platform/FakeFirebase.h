/*
 * Plays Firebase's dependency check, analytics, Remote Config, Crashlytics switch and messaging
 * tokens without a network. Asynchronous calls put their callback in a queue for that kind of
 * task, and the matching Answer method empties the queue. The steps are not tied together: the
 * fake does not check that dependencies, defaults, fetch and activation come in order, so a test
 * of the order must read the call log. Remote values come straight from `values`, whatever state
 * the tasks are in.
 */
#pragma once
// A recording fake of Firebase. Logged events are kept with their parameters; task answers are given by the
// test (AnswerDependencies, AnswerDefaults, AnswerFetch, AnswerActivate); values are set in `values`.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/CallRecorder.h"
#include "platform/analytics/IFirebase.h"

namespace platform::testing {

class FakeFirebase : public IFirebase, public CallRecorder {
public:
    struct LoggedEvent {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };

    void CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onDone) override {
        Record("CheckAndFixDependencies");
        dependencyCallbacks.push_back(std::move(onDone));
    }
    void CreateDefaultApp() override { Record("CreateDefaultApp"); }
    // Goes through the overload below, so the event is logged once and appears in `events` with no
    // parameters.
    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        // The log notes how many parameters there were; their contents are in `events`.
        Record("LogEvent", {{"name", name}, {"parameters", parameters.size()}});
        events.push_back({name, parameters});
    }
    // Each call replaces the stored list instead of merging into it, so `consent` shows the latest
    // call alone.
    void SetConsent(const std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>>& c) override {
        Record("SetConsent", {{"entries", c.size()}});
        consent = c;
    }
    void SetAnalyticsCollectionEnabled(bool v) override {
        analyticsCollection = v;
        Record("SetAnalyticsCollectionEnabled", {{"value", v}});
    }
    bool HasRemoteConfig() const override {
        Record("HasRemoteConfig");
        return hasRemoteConfig;
    }
    // The defaults are stored for the test to inspect and do not feed GetRemoteConfigValue. A key
    // that has a default but no entry in `values` still reads as missing there.
    void SetRemoteConfigDefaults(const std::vector<std::pair<std::string, RemoteConfigDefault>>& d,
                                 FirebaseTaskCallback onDone) override {
        Record("SetRemoteConfigDefaults", {{"count", d.size()}});
        defaults = d;
        defaultsCallbacks.push_back(std::move(onDone));
    }
    // The expiry is logged and has no other effect: each call queues a callback, even straight
    // after an earlier fetch.
    void FetchRemoteConfig(double cacheExpirySeconds, FirebaseTaskCallback onDone) override {
        Record("FetchRemoteConfig", {{"cacheExpirySeconds", cacheExpirySeconds}});
        fetchCallbacks.push_back(std::move(onDone));
    }
    void ActivateRemoteConfig(FirebaseTaskCallback onDone) override {
        Record("ActivateRemoteConfig");
        activateCallbacks.push_back(std::move(onDone));
    }
    RemoteConfigValue GetRemoteConfigValue(const std::string& key) const override {
        Record("GetRemoteConfigValue", {{"key", key}});
        auto it = values.find(key);
        // A missing key gives a default-built value instead of failing. Using find also leaves the
        // map unchanged, which this const method needs.
        return it == values.end() ? RemoteConfigValue{} : it->second;
    }
    void SetCrashlyticsCollectionEnabled(bool v) override {
        crashlyticsCollection = v;
        Record("SetCrashlyticsCollectionEnabled", {{"value", v}});
    }
    ListenerId AddTokenReceivedListener(std::function<void(const std::string&)> listener) override {
        Record("AddTokenReceivedListener");
        // Ids begin at 1 and keep rising, so a removed listener's id does not come back for
        // another.
        tokenListeners[++lastListener] = std::move(listener);
        return lastListener;
    }
    void RemoveTokenReceivedListener(ListenerId id) override {
        Record("RemoveTokenReceivedListener");
        tokenListeners.erase(id);
    }

    void AnswerDependencies(FirebaseDependencyStatus status = FirebaseDependencyStatus::Available) {
        // The list is taken away before any callback runs. A callback that checks dependencies
        // again then waits for the next answer, and the loop's list stays intact.
        auto callbacks = std::move(dependencyCallbacks);
        dependencyCallbacks.clear();
        for (auto& cb : callbacks)
            if (cb) cb(status);
    }
    // Answers every waiting SetRemoteConfigDefaults call with the same result. Fetches and
    // activations have queues of their own and go on waiting.
    void AnswerDefaults(FirebaseTaskResult r = {}) { Answer(defaultsCallbacks, r); }
    void AnswerFetch(FirebaseTaskResult r = {}) { Answer(fetchCallbacks, r); }
    void AnswerActivate(FirebaseTaskResult r = {}) { Answer(activateCallbacks, r); }
    void SendToken(const std::string& token = "fake-token") {
        // A copy is walked so that a listener can unregister itself on receiving the token.
        // Listeners stay registered, so a second SendToken reaches them again, as a token refresh
        // would.
        auto listeners = tokenListeners;
        for (auto& l : listeners)
            if (l.second) l.second(token);
    }
    // A remote value as Remote Config would hand it out after activation.
    void SetRemoteValue(const std::string& key, std::string text) {
        // Marked as Remote so that code looking at the source can tell it from a default; setting
        // the same key again overwrites it.
        values[key] = RemoteConfigValue{std::move(text), RemoteConfigValue::Source::Remote};
    }
    // The events of that name, in order.
    std::vector<LoggedEvent> Events(const std::string& name) const {
        std::vector<LoggedEvent> out;
        for (const auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }

    bool hasRemoteConfig = true;
    bool analyticsCollection = true;
    bool crashlyticsCollection = false;
    std::vector<LoggedEvent> events;
    std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>> consent;
    std::vector<std::pair<std::string, RemoteConfigDefault>> defaults;
    std::map<std::string, RemoteConfigValue> values;
    std::vector<std::function<void(FirebaseDependencyStatus)>> dependencyCallbacks;
    std::vector<FirebaseTaskCallback> defaultsCallbacks, fetchCallbacks, activateCallbacks;
    std::map<ListenerId, std::function<void(const std::string&)>> tokenListeners;
    ListenerId lastListener = 0;

private:
    // Shared by the three Remote Config queues. The queue is emptied before the callbacks run, so
    // a fetch callback that starts another fetch leaves it pending until the next AnswerFetch.
    static void Answer(std::vector<FirebaseTaskCallback>& pending, const FirebaseTaskResult& r) {
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& cb : callbacks)
            if (cb) cb(r);
    }
};

}  // namespace platform::testing
