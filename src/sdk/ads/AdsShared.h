#pragma once
// Helpers shared by the full-screen ad managers of sdk/ads (app-open, interstitial, rewarded). Private to
// the folder.

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "sdk/core/AdType.h"
#include "sdk/core/MainThreadDispatcher.h"

namespace ads_detail {

inline std::string BoolText(bool value) {
    return value ? "True" : "False";
}

inline std::string SecondsText(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", seconds);
    return buffer;
}

inline const char* NetworkName(int network) {
    return network == kNetworkMax ? "Max" : "Admob";
}

// Runs `fn(manager)` on the main thread (through the dispatcher) while the manager still exists. Network
// answers arrive on their own threads; this is the only way they reach a manager's state.
template <class Manager, class Fn>
void OnMain(const engine::Ref<Manager>& self, Fn fn) {
    MainThreadDispatcher::Execute([self, fn = std::move(fn)]() mutable {
        if (Manager* manager = self.get()) fn(*manager);
    });
}

// The network has finished initialising (OpenAdsManager's start-up): only then do the formats load on it.
bool MaxInitialised();
bool AdmobInitialised();

// Adds `handler` to `event` and returns the call that removes it again.
template <class Event, class Handler>
std::function<void()> Subscribe(Event& event, Handler handler) {
    const auto id = event.Add(std::move(handler));
    return [&event, id] { event.Remove(id); };
}

}  // namespace ads_detail
