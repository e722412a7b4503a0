/*
 * Logs the calls made to ByteBrew and keeps custom and ad events in full beside the log, which has
 * just a summary of them. Listeners for remote config updates sit in a map by id until
 * FireRemoteConfigsUpdated runs them. InitializeByteBrew does not change `initialized`.
 */
#pragma once
// A recording fake of ByteBrew: `initialized` is set by the test; custom and ad events are kept.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/CallRecorder.h"
#include "platform/analytics/IByteBrew.h"

namespace platform::testing {

class FakeByteBrew : public IByteBrew, public CallRecorder {
public:
    struct CustomEvent {
        std::string name;
        std::vector<std::pair<std::string, std::string>> parameters;
    };
    struct AdEvent {
        ByteBrewAdType type;
        std::string provider;
        std::string adUnitName;
        double revenue;
    };

    void InitializeByteBrew() override { Record("InitializeByteBrew"); }
    bool IsByteBrewInitialized() const override {
        Record("IsByteBrewInitialized");
        return initialized;
    }
    // Forwards to the other overload, so an event without parameters is logged once and stored
    // with an empty list.
    void NewCustomEvent(const std::string& name) override { NewCustomEvent(name, {}); }
    void NewCustomEvent(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& parameters) override {
        Record("NewCustomEvent", {{"name", name}});
        customEvents.push_back({name, parameters});
    }
    void TrackAdEvent(ByteBrewAdType type, const std::string& provider, const std::string& adUnitName,
                      double revenue) override {
        // The ad unit name and revenue are left out of the log; look in adEvents for them.
        Record("TrackAdEvent", {{"adType", ToString(type)}, {"provider", provider}});
        adEvents.push_back({type, provider, adUnitName, revenue});
    }
    ListenerId AddRemoteConfigsUpdatedListener(std::function<void()> listener) override {
        Record("AddRemoteConfigsUpdatedListener");
        // The counter goes up first, so ids start at 1, and an id is not used again after its
        // listener is removed.
        listeners[++lastListener] = std::move(listener);
        return lastListener;
    }
    void RemoveRemoteConfigsUpdatedListener(ListenerId id) override {
        Record("RemoveRemoteConfigsUpdatedListener");
        listeners.erase(id);
    }

    void FireRemoteConfigsUpdated() {
        // Runs over a copy, so a listener may add or remove listeners while being called. One
        // removed during the round still gets this call.
        auto copy = listeners;
        for (auto& l : copy)
            if (l.second) l.second();
    }

    bool initialized = false;
    std::vector<CustomEvent> customEvents;
    std::vector<AdEvent> adEvents;
    std::map<ListenerId, std::function<void()>> listeners;
    ListenerId lastListener = 0;
};

}  // namespace platform::testing
