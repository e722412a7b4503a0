/*
 * Plays the Firebase services from a script and records the calls in the service log. Remote
 * Config values move through three maps: defaults, a fetched set that waits, and the active set
 * that an activation fills from it; reads look at the active set first and the defaults second.
 * The task-like Remote Config calls all answer through AnswerTask on the main thread, while the
 * messaging token goes to listeners on the worker thread. The mutex guards the maps, the
 * collection switch and the token time, and is not held while callbacks run.
 */
#include "platform/analytics/FirebaseSimulation.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace platform {
namespace {
// Remote Config values are kept as text, so typed defaults are converted here in a form that the
// typed readers of RemoteConfigValue accept back.
std::string DefaultText(const RemoteConfigDefault& value) {
    if (auto s = std::get_if<std::string>(&value)) return *s;
    if (auto i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (auto b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot whatever the global locale is; a comma
    // would not parse again as a number.
    out.imbue(std::locale::classic());
    // 17 significant digits are enough for a double to survive the trip through text and back. The
    // price is visible digits: 0.1 becomes 0.10000000000000001.
    out.precision(17);
    out << std::get<double>(value);
    return out.str();
}

const char* SourceName(RemoteConfigValue::Source source) {
    switch (source) {
        case RemoteConfigValue::Source::Static:
            return "static";
        case RemoteConfigValue::Source::Default:
            return "default";
        case RemoteConfigValue::Source::Remote:
            return "remote";
    }
    return "static";
}
}  // namespace

FirebaseSimulation::FirebaseSimulation(ServiceRuntime& runtime, const Scenario::Firebase& script)
    : runtime_(runtime), script_(script) {}

FirebaseSimulation::~FirebaseSimulation() {
    // Pending tasks hold a pointer to this object, so they must be gone before its members are.
    runtime_.CancelOwner(this);
}

void FirebaseSimulation::CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onDone) {
    Log("checkAndFixDependencies", Args::object());
    FirebaseDependencyStatus status = script_.dependencyStatus;
    runtime_.Post(this, script_.dependencyDelay, CallbackThread::Main, [this, status, onDone] {
        Log("onDependenciesChecked", Args{{"status", ToString(status)}});
        if (onDone) onDone(status);
    });
}

void FirebaseSimulation::CreateDefaultApp() {
    Log("createDefaultApp", Args::object());
}

void FirebaseSimulation::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void FirebaseSimulation::LogEvent(const std::string& name,
                                  const std::vector<AnalyticsParameter>& parameters) {
    Args params = Args::object();
    for (const auto& p : parameters) {
        // The variant is visited so that each value enters the log with its own type instead of as
        // text.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    Args a{{"name", name}, {"parameters", params}};
    bool enabled;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        enabled = collectionEnabled_;
    }
    // The event is still logged when collection is off, only marked, so the log shows what the app
    // tried to send.
    if (!enabled) a["dropped"] = true;
    Log("logEvent", a);
}

void FirebaseSimulation::SetConsent(
    const std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>>& consent) {
    Args a = Args::object();
    for (const auto& c : consent)
        a[ToString(c.first)] = c.second == FirebaseConsentStatus::Granted ? "granted" : "denied";
    Log("setConsent", a);
}

void FirebaseSimulation::SetAnalyticsCollectionEnabled(bool enabled) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        collectionEnabled_ = enabled;
    }
    Log("setAnalyticsCollectionEnabled", Args{{"value", enabled}});
}

bool FirebaseSimulation::HasRemoteConfig() const {
    Log("remoteConfigDefaultInstance", Args{{"answer", !script_.remoteConfigMissing}});
    return !script_.remoteConfigMissing;
}

// Posts the common ending of a Remote Config task: state change, log entry, callback. onSuccess
// may be null and runs only for a succeeded outcome. It takes the mutex itself, so the mutex must
// not be held around it.
void FirebaseSimulation::AnswerTask(const char* call, Delay delay, FirebaseTaskResult result,
                                    FirebaseTaskCallback onDone, std::function<void()> onSuccess) {
    runtime_.Post(this, delay, CallbackThread::Main, [this, call, result, onDone, onSuccess] {
        // The state changes before onDone, so a callback that reads a value or starts the next
        // step already sees the result.
        if (result.outcome == FirebaseTaskOutcome::Succeeded && onSuccess) onSuccess();
        Args a{{"outcome", ToString(result.outcome)}};
        if (!result.error.empty()) a["error"] = result.error;
        Log(call, a);
        if (onDone) onDone(result);
    });
}

void FirebaseSimulation::SetRemoteConfigDefaults(
    const std::vector<std::pair<std::string, RemoteConfigDefault>>& defaults, FirebaseTaskCallback onDone) {
    Args keys = Args::array();
    std::map<std::string, std::string> values;
    for (const auto& d : defaults) {
        keys.push_back(d.first);
        // A key listed twice keeps its last value, though the log shows it twice.
        values[d.first] = DefaultText(d.second);
    }
    Log("setDefaults", Args{{"keys", keys}});
    if (script_.remoteConfigMissing) {
        AnswerTask("onDefaultsSet", 0.0, {FirebaseTaskOutcome::Failed, "Remote Config is not available."},
                   onDone, nullptr);
        return;
    }
    AnswerTask("onDefaultsSet", 0.0, {FirebaseTaskOutcome::Succeeded, ""}, onDone, [this, values] {
        std::lock_guard<std::mutex> lock(mutex_);
        // The new defaults replace the whole earlier set. Until this task runs, reads still see
        // the old one.
        defaults_ = values;
    });
}

// Settles the outcome at the call and delivers it after the scripted delay. The first matching
// case wins: a missing Remote Config overrides everything, and being offline turns only a scripted
// success into a failure, so a scripted cancellation stays a cancellation even offline.
void FirebaseSimulation::FetchRemoteConfig(double cacheExpirySeconds, FirebaseTaskCallback onDone) {
    Log("fetch", Args{{"cacheExpirySeconds", cacheExpirySeconds}});
    FirebaseTaskResult result{script_.remoteConfig.fetch, ""};
    if (script_.remoteConfigMissing) {
        result = {FirebaseTaskOutcome::Failed, "Remote Config is not available."};
    } else if (result.outcome == FirebaseTaskOutcome::Succeeded && !runtime_.app().reachable()) {
        result = {FirebaseTaskOutcome::Failed, "The client is offline."};
    } else if (result.outcome == FirebaseTaskOutcome::Failed) {
        result.error = "Fetch failed: the backend answered with an error.";
    } else if (result.outcome == FirebaseTaskOutcome::Cancelled) {
        result.error = "The fetch was cancelled.";
    }
    auto values = script_.remoteConfig.values;
    AnswerTask("onFetched", script_.remoteConfig.fetchDelay, result, onDone, [this, values] {
        std::lock_guard<std::mutex> lock(mutex_);
        // Fetched values are only parked here and stay invisible to reads until an activation. A
        // second fetch before that replaces the first.
        fetched_ = values;
    });
}

void FirebaseSimulation::ActivateRemoteConfig(FirebaseTaskCallback onDone) {
    Log("activate", Args::object());
    FirebaseTaskResult result{script_.remoteConfig.activate, ""};
    if (script_.remoteConfigMissing) {
        result = {FirebaseTaskOutcome::Failed, "Remote Config is not available."};
    } else if (result.outcome == FirebaseTaskOutcome::Failed) {
        result.error = "Activation failed.";
    } else if (result.outcome == FirebaseTaskOutcome::Cancelled) {
        result.error = "The activation was cancelled.";
    }
    AnswerTask("onActivated", script_.remoteConfig.activateDelay, result, onDone, [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        // With nothing fetched since the last activation, the task still succeeds and the active
        // values stay.
        if (fetched_) {
            // The active set is replaced, not merged. If it held a and b and the fetch brought
            // only a, then b falls back to its default from here on.
            active_ = *fetched_;
            fetched_.reset();
        }
    });
}

// A key found in neither map returns the value as constructed. An active value hides a default
// even when its text is empty, because the test is for presence of the key.
RemoteConfigValue FirebaseSimulation::GetRemoteConfigValue(const std::string& key) const {
    RemoteConfigValue value;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = active_.find(key); it != active_.end()) {
            value = {it->second, RemoteConfigValue::Source::Remote};
        } else if (auto d = defaults_.find(key); d != defaults_.end()) {
            value = {d->second, RemoteConfigValue::Source::Default};
        }
    }
    Log("getValue", Args{{"key", key}, {"source", SourceName(value.source)}, {"value", value.text}});
    return value;
}

void FirebaseSimulation::SetCrashlyticsCollectionEnabled(bool enabled) {
    Log("setCrashlyticsCollectionEnabled", Args{{"value", enabled}});
}

IFirebase::ListenerId FirebaseSimulation::AddTokenReceivedListener(
    std::function<void(const std::string&)> listener) {
    ListenerId id;
    std::optional<double> readyAt;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = ++lastListener_;
        tokenListeners_[id] = std::move(listener);
        // The first subscription fixes the moment the token is ready, and later ones share it.
        // With a delay of 2, a first subscriber at time 10 sets it to 12; another at 11 is also
        // called at 12, and one at 20 is called at 20 because of the max below.
        if (!tokenReadyAt_ && script_.messagingTokenDelay)
            tokenReadyAt_ = runtime_.Now() + *script_.messagingTokenDelay;
        readyAt = tokenReadyAt_;
    }
    Log("subscribeTokenReceived", Args{{"listener", id}});
    // Without a scripted delay no token time is ever set; the listener stays registered but is not
    // called.
    if (!readyAt) return id;
    runtime_.PostAt(this, std::max(*readyAt, runtime_.Now()), CallbackThread::Worker, [this, id] {
        std::function<void(const std::string&)> fn;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = tokenListeners_.find(id);
            // A listener removed before the token is due is dropped silently. The copy taken below
            // lets the function run without the lock, so it may unsubscribe itself.
            if (it == tokenListeners_.end()) return;
            fn = it->second;
        }
        Log("onTokenReceived", Args{{"listener", id}, {"token", ServiceLog::Mask(kToken)}});
        if (fn) fn(kToken);
    });
    return id;
}

void FirebaseSimulation::RemoveTokenReceivedListener(ListenerId id) {
    Log("unsubscribeTokenReceived", Args{{"listener", id}});
    std::lock_guard<std::mutex> lock(mutex_);
    tokenListeners_.erase(id);
}

}  // namespace platform
