#pragma once
// CombatReport: combat in the autoplay report: what the weapons did this run (CombatStats), the player's
// weapon and magazine, the spare rounds per pistol, and per pool tag the copies made, in use and the
// high-water mark of copies in use at once.
//
//   {"shots": 30, "hits": 27, "targetHits": 20, "kills": 3, "reloads": 2, "emptyPulls": 2,
//    "enemyBulletHits": 0, "playerHitByEnemy": 0, "missiles": 0, "missileVictims": 0, "pickups": 2,
//    "weapon": "Pistol1", "magazine": 4, "capacity": 12, "reloading": false,
//    "spareAmmo": {"Pistol1": 20, ...},
//    "pools": [{"tag": "Bullet", "size": 24, "capacity": 96, "created": 24, "inUse": 0, "highWater": 6,
//               "spawns": 30, "grown": 0, "reclaimed": 0}, ...]}
//
// Main thread only.

#include <nlohmann/json.hpp>

namespace MetroSandbox {

class CombatReport {
public:
    static nlohmann::ordered_json ToJson();
};

}  // namespace MetroSandbox
