#pragma once
// The simulated ByteBrew service, scripted by the scenario's "byteBrew" section. The first InitializeByteBrew
// starts it; it reports itself initialised initDelay later (a null delay: never). Remote configuration is
// "updated" remoteConfigDelay after initialisation for every subscriber then present, and remoteConfigDelay
// after a subscription made once initialised; the notification arrives on the worker thread.

#include <map>
#include <mutex>
#include <string>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/analytics/IByteBrew.h"

namespace platform {

class ByteBrewSimulation : public IByteBrew {
public:
    ByteBrewSimulation(ServiceRuntime& runtime, const Scenario::ByteBrew& script, std::string gameId,
                       std::string secretKey);
    ~ByteBrewSimulation() override;

    void InitializeByteBrew() override;
    bool IsByteBrewInitialized() const override;
    void NewCustomEvent(const std::string& name) override;
    void NewCustomEvent(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& parameters) override;
    void TrackAdEvent(ByteBrewAdType type, const std::string& provider, const std::string& adUnitName,
                      double revenue) override;
    ListenerId AddRemoteConfigsUpdatedListener(std::function<void()> listener) override;
    void RemoveRemoteConfigsUpdatedListener(ListenerId id) override;

private:
    void Log(const char* call, const Args& args) const { runtime_.log().Write("bytebrew", call, args); }
    void ScheduleNotification(ListenerId id);

    ServiceRuntime& runtime_;
    const Scenario::ByteBrew script_;
    const std::string gameId_;
    const std::string secretKey_;
    mutable std::mutex mutex_;
    bool started_ = false;
    bool initialized_ = false;
    std::map<ListenerId, std::function<void()>> listeners_;
    ListenerId lastListener_ = 0;
};

}  // namespace platform
