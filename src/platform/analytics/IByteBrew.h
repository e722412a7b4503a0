#pragma once
// The ByteBrew analytics service. Its remote-configs-updated notification arrives on a worker thread.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class ByteBrewAdType { Interstitial = 0, Reward = 1, Banner = 2 };

class IByteBrew {
public:
    virtual ~IByteBrew() = default;

    // Uses the game's ByteBrew credentials from the build settings. May be called again; it answers nothing,
    // IsByteBrewInitialized() turns true once the service has started.
    virtual void InitializeByteBrew() = 0;
    virtual bool IsByteBrewInitialized() const = 0;

    virtual void NewCustomEvent(const std::string& name) = 0;
    virtual void NewCustomEvent(const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& parameters) = 0;
    virtual void TrackAdEvent(ByteBrewAdType type, const std::string& provider, const std::string& adUnitName,
                              double revenue) = 0;

    using ListenerId = std::uint64_t;
    virtual ListenerId AddRemoteConfigsUpdatedListener(std::function<void()> listener) = 0;
    virtual void RemoveRemoteConfigsUpdatedListener(ListenerId id) = 0;
};

const char* ToString(ByteBrewAdType type);

}  // namespace platform
