/*
 * Plays an analytics service whose calls are written to the service log and whose answers come
 * from a script. Initialisation runs once and then schedules one remote configuration notice per
 * listener present; a listener added later schedules its own. The mutex guards the flags and the
 * listener map, and it is released before logging, posting or calling a listener.
 */
#include "platform/analytics/ByteBrewSimulation.h"

#include <vector>

namespace platform {

ByteBrewSimulation::ByteBrewSimulation(ServiceRuntime& runtime, const Scenario::ByteBrew& script,
                                       std::string gameId, std::string secretKey)
    : runtime_(runtime), script_(script), gameId_(std::move(gameId)), secretKey_(std::move(secretKey)) {}

ByteBrewSimulation::~ByteBrewSimulation() {
    runtime_.CancelOwner(this);
}

void ByteBrewSimulation::InitializeByteBrew() {
    Log("initialize", Args{{"gameId", gameId_}, {"secretKey", ServiceLog::Mask(secretKey_)}});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Every call is logged, but only the first gets past this check, so initialisation is
        // posted once.
        if (started_) return;
        started_ = true;
    }
    runtime_.Post(this, script_.initDelay, CallbackThread::Main, [this] {
        std::vector<ListenerId> waiting;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            initialized_ = true;
            // Ids are enough here: each notification looks its listener up again when due, so one
            // removed in the meantime is skipped.
            for (const auto& l : listeners_) waiting.push_back(l.first);
        }
        Log("onInitialized", Args::object());
        for (auto id : waiting) ScheduleNotification(id);
    });
}

bool ByteBrewSimulation::IsByteBrewInitialized() const {
    bool initialized;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        initialized = initialized_;
    }
    Log("isInitialized", Args{{"answer", initialized}});
    return initialized;
}

void ByteBrewSimulation::NewCustomEvent(const std::string& name) {
    NewCustomEvent(name, {});
}

void ByteBrewSimulation::NewCustomEvent(const std::string& name,
                                        const std::vector<std::pair<std::string, std::string>>& parameters) {
    Args params = Args::object();
    for (const auto& p : parameters) params[p.first] = p.second;
    Log("newCustomEvent", Args{{"name", name}, {"parameters", params}});
}

void ByteBrewSimulation::TrackAdEvent(ByteBrewAdType type, const std::string& provider,
                                      const std::string& adUnitName, double revenue) {
    Log("trackAdEvent", Args{{"adType", ToString(type)},
                             {"provider", provider},
                             {"adUnitName", adUnitName},
                             {"revenue", revenue}});
}

IByteBrew::ListenerId ByteBrewSimulation::AddRemoteConfigsUpdatedListener(std::function<void()> listener) {
    ListenerId id;
    bool initialized;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = ++lastListener_;
        listeners_[id] = std::move(listener);
        // Read under the same lock that inserts the listener. Either the initialisation task finds
        // the listener in the map, or this call sees the flag set and schedules the notice itself.
        // With two separate locks the listener could be notified twice or not at all.
        initialized = initialized_;
    }
    Log("subscribeRemoteConfigsUpdated", Args{{"listener", id}});
    if (initialized) ScheduleNotification(id);
    return id;
}

void ByteBrewSimulation::RemoveRemoteConfigsUpdatedListener(ListenerId id) {
    Log("unsubscribeRemoteConfigsUpdated", Args{{"listener", id}});
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.erase(id);
}

// Posts a single notice for one listener. Must be called without the mutex held, as both callers
// do.
void ByteBrewSimulation::ScheduleNotification(ListenerId id) {
    runtime_.Post(this, script_.remoteConfigDelay, CallbackThread::Worker, [this, id] {
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = listeners_.find(id);
            if (it == listeners_.end()) return;
            // The function is copied so that it can run after the lock is released; it may then
            // add or remove listeners, itself included, without deadlock.
            fn = it->second;
        }
        Log("onRemoteConfigsUpdated", Args{{"listener", id}});
        if (fn) fn();
    });
}

}  // namespace platform
