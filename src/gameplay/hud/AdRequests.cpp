/*
 * Sends rewarded videos to the installed handler if there is one, otherwise to the SDK;
 * interstitials bypass the handler.
 */
#include "gameplay/hud/AdRequests.h"

#include <utility>

#include "engine/log/Debug.h"
#include "sdk/core/Yieldra.h"

namespace MetroSandbox {

namespace {
RewardedVideoHandler& Handler() {
    static RewardedVideoHandler handler;
    return handler;
}
}  // namespace

void SetRewardedVideoHandler(RewardedVideoHandler handler) {
    Handler() = std::move(handler);
}

void RequestRewardedVideo(const std::string& subPlacement, std::function<void()> completed) {
    // Checked before the SDK lookup, so a handler can answer even where no SDK object exists.
    if (Handler()) {
        Handler()(subPlacement, std::move(completed));
        return;
    }
    Yieldra* sdk = Yieldra::Instance();
    if (!sdk) {
        // `completed` is dropped without being run, so a caller such as WeaponScript stays
        // ungranted and can ask again at the next touch.
        engine::Debug::LogWarning("Gameplay: no SDK object; rewarded video \"" + subPlacement +
                                  "\" not shown");
        return;
    }
    sdk->showRewardedVideoAds(Placeholders::GamePlay, subPlacement, std::move(completed), nullptr);
}

void RequestInterstitial(const std::string& subPlacement) {
    Yieldra* sdk = Yieldra::Instance();
    if (!sdk) {
        engine::Debug::Log("Gameplay: no SDK object; interstitial \"" + subPlacement + "\" not shown");
        return;
    }
    sdk->ShowInterestitial(Placeholders::GamePlay, subPlacement, nullptr);
}

}  // namespace MetroSandbox
