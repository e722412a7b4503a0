#pragma once
// WeaponTable: the weapons' scene data, read from the text resource "combat/Weapons"
// (assets/resources/combat/Weapons.json): each pistol's fire rate, damage, magazine and bullet speed, the
// object pool's tags with their sizes and capacities, the missiles' damage and the enemy bullets' default
// damage to the player.
//
//   {"pistols": [{"weapon": "Pistol1", "FiringRate": 0.35, "damagePower": 20, "Capacity": 12,
//                 "bulletSpeed": 60}, ...],
//    "pools": [{"tag": "Bullet", "size": 24, "capacity": 96}, ...],
//    "missileDamage": 25, "enemyBulletDamage": 2}
//
// Reading never throws: malformed text or a missing resource gives the built-in table with a logged error;
// an unknown weapon name or a value that makes no sense (a rate below 0, a damage below 0, a magazine below
// 1, a speed not above 0, a pool size below 0, a capacity below the size) is mended with a warning naming the
// entry. A pistol the document leaves out keeps its built-in values.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonFields.h"
#include "gameplay/player/WeaponType.h"

namespace MetroSandbox {

class FireScript;

struct PistolStats {
    std::string weapon = "Pistol1";
    float FiringRate = 0.3f;  // seconds
    int damagePower = 20;
    int Capacity = 12;
    float bulletSpeed = 50.0f;  // m/s
};
RUZO_JSON_FIELDS(PistolStats, weapon, FiringRate, damagePower, Capacity, bulletSpeed)

struct PoolSize {
    std::string tag;
    int size = 0;
    int capacity = 0;
};
RUZO_JSON_FIELDS(PoolSize, tag, size, capacity)

struct WeaponTable {
    static constexpr std::string_view kResourceName = "combat/Weapons";

    std::vector<PistolStats> pistols;
    std::vector<PoolSize> pools;
    int missileDamage = 25;
    int enemyBulletDamage = 2;

    // The stats of pistol `type` (Pistol1 .. Pistol6); the built-in ones for anything else.
    const PistolStats& Of(WeaponType type) const;
    // The size of pool `tag`, or nullptr.
    const PoolSize* PoolOf(std::string_view tag) const;
    // Gives `fire` the stats of its own weapon type, with a full magazine.
    void Apply(FireScript& fire) const;

    static WeaponTable FromJson(std::string_view text, std::string_view context = "Weapons");
    static WeaponTable Load();
    static WeaponTable BuiltIn();
};
RUZO_JSON_FIELDS(WeaponTable, pistols, pools, missileDamage, enemyBulletDamage)

}  // namespace MetroSandbox
