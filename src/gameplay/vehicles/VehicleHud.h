#pragma once
// VehicleHud: the HUD, camera, world-map and objective-path switches of getting into the game's own car and
// bike (CarController, BikeController) and back on foot, in one place.
//
//   ShowDriving(car)   the car controls shown (on-foot and bike controls hidden), the car camera following
//                      `car` (the third-person camera off; without a car camera the follow camera stays on,
//                      aimed at the car), the map's actor the car, CurrentPlayer the car
//   ShowRiding(bike)   the bike controls shown (on-foot and car controls hidden), the follow camera on the
//                      bike from 8 m, the map's actor the bike, CurrentPlayer the bike
//   ShowOnFoot()       the on-foot controls and the third-person camera back (the car camera off and free),
//                      the map's actor and CurrentPlayer the player
//
// The objective path starts at CurrentPlayer in every case. Missing HUD parts are skipped. Main thread only.

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class VehicleHud {
public:
    static constexpr float kRideDistance = 8.0f;
    static constexpr float kRideHeight = 1.75f;

    static void ShowDriving(engine::GameObject& car);
    static void ShowRiding(engine::GameObject& bike);
    static void ShowOnFoot();
};

}  // namespace MetroSandbox
