#pragma once
// NpcReport: the enemies and the civilians in the autoplay report.
//
//   enemies: {"alive": 33, "killed": 2, "noticed": 5, "blowsLanded": 4, "shots": 12, "playerDamageTaken": 30,
//             "byStatus": {"Idle": 20, "Moving": 6, "Realizing": 1, "Hitting": 4, "Escaping": 0, "Died": 2}}
//   crowd:   {"civilians": 60, "alive": 58, "walking": 50, "fleeing": 3, "fled": 7, "turnedHostile": 1,
//             "killed": 1}
//
// "alive" counts the live enemies and civilians in the scene (a body counts until it is removed, as "Died");
// "killed", "noticed", "fled" and the others count what happened this run (NpcStats); "playerDamageTaken" is
// the health the player lost to any damage. Main thread only.

#include <nlohmann/json.hpp>

namespace MetroSandbox {

class NpcReport {
public:
    static nlohmann::ordered_json Enemies();
    static nlohmann::ordered_json Crowd();
};

}  // namespace MetroSandbox
