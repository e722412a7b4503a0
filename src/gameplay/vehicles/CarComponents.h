#pragma once
// CarComponents: on the drivable car (the car-physics package's car the player drives); where the player
// stands after leaving (`gettingOutPoint`) and the exit sequence.
//
// `Instance` is the car in use: a car publishes itself on creation when no live instance exists, and the
// car the player gets into takes it over (Boarded), so a car entered while the previous one is still
// running its exit is the one the HUD's exit button leaves. It reads null once its car is destroyed.
//
// LeaveCar() (the HUD's exit button, the keyboard through CarPlayerInput, water) starts the exit routine on
// the car in use: the HUD back to the on-foot controls and camera; the player placed at the getting-out
// point, moved to free ground nearby when the point is blocked (ExitSpot), with its locomotion, capsule and
// camera restored; the parked car (the HUD's InteractedVehicle) moved upright to where the drivable car
// stands (a traffic car is handed back to its driver); the car parked (no control, brakes on). 0.5 s later
// the parked car is shown again, the map and the objective path follow the player (unless the player has
// meanwhile got into another vehicle), and the drivable car is destroyed. A car destroyed while the player
// is in it (or while its exit runs) gives the player back at once the same way. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class CarComponents : public engine::Component {
public:
    static engine::Ref<CarComponents> Instance;

    engine::Ref<engine::Transform> gettingOutPoint;

    void Awake() override;
    void OnDestroy() override;

    // The player has been handed to this car: it becomes the car in use.
    void Boarded();
    void LeaveCar();

    bool isBoarded() const { return boarded_; }
    bool isLeaving() const { return leaving_; }
    // Boarded and not leaving: the player drives it.
    bool inUse() const { return boarded_ && !leaving_; }

private:
    engine::Routine LeaveCarRoutine(bool isMotor);
    // Steps before the wait: the HUD, the player, the parked car.
    void GiveBack(bool isMotor);
    // Steps after the wait: the parked car shown, the map and path on the player.
    void ShowParkedAgain();

    engine::Ref<engine::GameObject> parked_;  // the HUD's InteractedVehicle when the exit began
    bool boarded_ = false;
    bool leaving_ = false;
    bool restored_ = false;
};

}  // namespace MetroSandbox
