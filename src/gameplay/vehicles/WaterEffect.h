#pragma once
// WaterEffect: a water volume (a trigger tagged "Water", its height the surface the swimmers and boats keep
// to). Its surface's texture scrolls (`scrollSpeed` per second along u). Land and air vehicles that fall
// into it are swallowed: switched off, with the player taken out first when it is theirs.
//
// What enters (a collider tagged so, or whose body is):
//   "Airplane", "Helicopter"  the player aboard (flying, boarding or leaving) is taken out at its get-out
//                             point; the vehicle is switched off
//   "Bike"                    the bike the player rides is left (the HUD's VehicleOut); the bike is switched
//   off "Car"                     the car the player drives, also one already in its exit, is left (its exit
//                             sequence) and everything the exit hands back after its half-second wait (the
//                             map, the objective path and CurrentPlayer on the player) is handed back at
//                             once; the car is switched off, and a drivable copy is destroyed
// For the vehicle in use, the parked vehicle it was made from (the HUD's InteractedVehicle) is lost with it:
// hidden for good. When what sank is the player's InteractedItem, the interaction is forgotten and the
// interact button hidden. Anything else (a traffic car, a riderless bike, an empty aircraft) only disappears:
// the player, what the player is driving and what the player stands beside are left alone.
//
// A swallow and the player falling in throw up a splash (`splashPrefab`, at the entry point). Every swallow
// is written to the RideJournal, and a player given back is marked there once seen swimming. Main thread
// only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace MetroSandbox {

class WaterEffect : public engine::Component {
public:
    float scrollSpeed = 0.1f;
    engine::Ref<engine::MeshRenderer> surface;  // found on this object or below at start when not set
    engine::Prefab splashPrefab;                // may be empty

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Swallows `object`, a vehicle tagged `tag` ("Airplane", "Bike", "Helicopter" or "Car") as above.
    void Swallow(engine::GameObject& object, const std::string& tag);

private:
    struct Watch {
        int entry = -1;    // the RideJournal's
        double until = 0;  // game time
    };
    std::vector<Watch> watching_;  // players given back, until seen swimming
    double lastPlayerSplash_ = -1.0e9;
};

}  // namespace MetroSandbox
