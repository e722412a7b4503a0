#pragma once
// The gameplay scene's ad requests through the SDK facade, in one place: every gameplay request uses the
// GamePlay placement and a sub-placement naming what it unlocks. Without an SDK object (a scene started
// without the SDK start-up) a request is logged and nothing happens, as a failed ad would.

#include <functional>
#include <string>

namespace MetroSandbox {

// Asks for a rewarded video; `completed` runs on the main thread once the video has paid out. A failed or
// skipped video runs nothing.
void RequestRewardedVideo(const std::string& subPlacement, std::function<void()> completed);
// Code that runs the gameplay without the SDK (tests) may answer rewarded videos itself: while a handler is
// set, every request goes to it instead of the SDK, with the same completion action. nullptr removes it.
using RewardedVideoHandler =
    std::function<void(const std::string& subPlacement, std::function<void()> completed)>;
void SetRewardedVideoHandler(RewardedVideoHandler handler);
// Asks for an interstitial with no close action.
void RequestInterstitial(const std::string& subPlacement);

}  // namespace MetroSandbox
