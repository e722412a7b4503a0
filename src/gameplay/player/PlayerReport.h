#pragma once
// PlayerReport: the player's end state as JSON, for the headless run's report (and the demo front end's
// status line). Reads the live scene: the player, its locomotion, the damageable characters and the
// autopilot when one runs.
//
//   {"scene": "Playground", "present": true, "state": "on foot", "position": [x, y, z], "health": 100,
//    "totalHealth": 100, "coin": 0, "character": "Hero", "weapon": "BaseballBat", "weaponDrawn": true,
//    "swimming": false, "grounded": true, "keys": [7], "interactedItem": "TrainingDummy",
//    "interactedItemType": "Character", "aiming": false, "swingsLanded": 3, "lastSwingDamage": 12,
//    "characters": [{"name": "TrainingDummy", "health": 66, "totalHealth": 100}] (not the enemies and
//    civilians: NpcReport has them),
//    "doors": [{"name": "Door", "isLocked": false, "isOpened": true}],
//    "autopilot": {"script": ..., "steps": 12, "stepsDone": 12, "finished": true, "timeline": [...]}}
//
// With no player in the scene, "present" is false and the player fields are left out. Main thread only.

#include <nlohmann/json.hpp>

namespace MetroSandbox {

class PlayerReport {
public:
    static nlohmann::ordered_json EndState();
};

}  // namespace MetroSandbox
