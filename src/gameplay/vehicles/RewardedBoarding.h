#pragma once
// "Rewarded video, then board", shared by every vehicle that may cost a video to enter (the parked car and
// bike through ParkedVehicle, the boat, the helicopter and the airplane through RiddenVehicle). Each keeps
// its own flag and sub-placement; the flag is cleared for the vehicle's lifetime once a video completed, and
// never stored.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "gameplay/hud/AdRequests.h"

namespace MetroSandbox {

// Runs `board` on `vehicle` at once while its flag is clear. Otherwise asks for a rewarded video (placement
// GamePlay, `subPlacement`); when the video completes and the vehicle still lives, clears the flag, hides
// the vehicle's `AdIcon` (when set) and runs `board`. A failed or skipped video runs nothing, so the vehicle
// asks again at the next try. `videoFirst` gives the flag (a bool& from the vehicle: a member pointer or a
// member function); `board` is a member function of the vehicle.
template <class Vehicle, class VideoFlag, class Board>
void BoardAfterRewardedVideo(Vehicle& vehicle, VideoFlag videoFirst, const std::string& subPlacement,
                             Board board) {
    if (!std::invoke(videoFirst, vehicle)) {
        std::invoke(board, vehicle);
        return;
    }
    engine::Ref<Vehicle> self(&vehicle);
    RequestRewardedVideo(subPlacement, [self, videoFirst, board] {
        Vehicle* v = self.get();
        if (!v) return;
        std::invoke(videoFirst, *v) = false;
        if (v->AdIcon) v->AdIcon->SetActive(false);
        std::invoke(board, *v);
    });
}

}  // namespace MetroSandbox
