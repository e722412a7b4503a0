#pragma once
// BoatController: a boat the player boards with the interact input (tag "Boat"); GetOn (see RiddenVehicle)
// boards, after a rewarded video ("Get_On_Boat") while `isAd`, or leaves when already driving. The player is
// parented to the boat and hidden. Driving on the water comes with the boat's own work. Main thread only.

#include "engine/core/Ref.h"
#include "gameplay/vehicles/RiddenVehicle.h"

namespace engine {
class AudioSource;
}

namespace MetroSandbox {

class BoatController : public RiddenVehicle {
public:
    bool isAd = false;
    engine::Ref<engine::AudioSource> engineSound;

    BoatController() : RiddenVehicle("Get_On_Boat") {}
    void Leave() override;

protected:
    bool& VideoFirst() override { return isAd; }
    void Board() override;
};

}  // namespace MetroSandbox
