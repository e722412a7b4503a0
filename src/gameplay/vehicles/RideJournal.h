#pragma once
// RideJournal: the rides of this run in the boats, helicopters and airplanes, and what the water swallowed,
// for the autoplay report and tests. The vehicles write to it as things happen; it is reset with the
// engine's other statics (engine::ResetHooks) and by Reset().
//
//   {"legs": [{"vehicle": "Helicopter", "kind": "helicopter", "boardedAt": 81.2, "endedAt": 140.5,
//              "from": [187.5, 0.2, 812.5], "to": [282.0, 0.2, -96.4], "distance": 915.2,
//              "topSpeed": 20.3, "maxHeight": 101.9, "end": "left"}],
//    "water": [{"at": 31.4, "object": "DrivableCar", "tag": "Car", "vehicleInUse": true,
//               "playerTakenOut": true, "playerSwimming": true}]}
//
// A leg ends "left" (the player got out), "crashed" (it exploded), "sunk" (the water took it) or stays
// "flying" / "driving" while the run ends with the player aboard. Times are game seconds; distances metres,
// speeds m/s along the vehicle's path. Main thread only.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class RideJournal {
public:
    // The player boarded `vehicle` ("boat", "helicopter", "airplane").
    static void Boarded(const engine::GameObject& vehicle, const char* kind);
    // The vehicle's step while ridden: the distance grows by how far it moved, the top speed and the
    // highest point follow.
    static void Moved(const engine::GameObject& vehicle, float speed);
    // The ride in `vehicle` ended (`how`: "left", "crashed", "sunk"); nothing when no ride is open in it.
    static void Left(const engine::GameObject& vehicle, const char* how);
    // The water swallowed `object` (tagged `tag`); returns the entry's number for PlayerSwimming.
    static int Swallowed(const engine::GameObject& object, const std::string& tag, bool vehicleInUse,
                         bool playerTakenOut);
    // The player taken out by swallow `entry` was seen swimming.
    static void PlayerSwimming(int entry);

    static int legCount();
    static nlohmann::ordered_json ToJson();
    static void Reset();
};

}  // namespace MetroSandbox
