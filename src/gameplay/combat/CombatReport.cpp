/*
 * Takes a snapshot of the combat counters, the held weapon, the spare ammunition and the object
 * pools as one JSON object. The ordered JSON type keeps insertion order, so the order of the
 * assignments is the order of the keys in the report.
 */
#include "gameplay/combat/CombatReport.h"

#include <string>

#include "engine/core/GameObject.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/combat/GenericObjectPool.h"
#include "gameplay/combat/WeaponStatus.h"
#include "gameplay/hud/InventoryManager.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

nlohmann::ordered_json CombatReport::ToJson() {
    const CombatStats& s = CombatStats::Get();
    nlohmann::ordered_json out;
    out["shots"] = s.shots;
    out["hits"] = s.bulletHits;
    out["targetHits"] = s.targetHits;
    out["kills"] = s.kills;
    out["reloads"] = s.reloads;
    out["emptyPulls"] = s.emptyPulls;
    out["enemyBulletHits"] = s.enemyBulletHits;
    out["playerHitByEnemy"] = s.playerHitByEnemy;
    out["missiles"] = s.missiles;
    out["missileVictims"] = s.missileVictims;
    out["pickups"] = s.pickups;
    // Without a hero the weapon keys are left out altogether, and a weapon that is not a pistol
    // gives its name but no magazine keys. Readers must allow for both.
    if (HeroController::instance) {
        const WeaponStatus w = WeaponStatus::Current();
        out["weapon"] = std::string(WeaponTypeName(w.weapon));
        if (w.pistol) {
            out["magazine"] = w.magazine;
            out["capacity"] = w.capacity;
            out["reloading"] = w.reloading;
        }
    }
    // Created as an object so that it would be written as {} rather than null if nothing were
    // added.
    nlohmann::ordered_json spare = nlohmann::ordered_json::object();
    for (WeaponType type : kAllWeapons)
        if (IsPistol(type)) spare[std::string(WeaponTypeName(type))] = InventoryManager::AmmoAmount(type);
    out["spareAmmo"] = std::move(spare);
    // An explicit array, so a scene without a pool reports [] and the key is still present.
    nlohmann::ordered_json pools = nlohmann::ordered_json::array();
    if (GenericObjectPool* pool = GenericObjectPool::Get()) {
        for (const GenericObjectPool::TagStats& t : pool->Stats()) {
            nlohmann::ordered_json entry;
            entry["tag"] = t.tag;
            entry["size"] = t.size;
            entry["capacity"] = t.capacity;
            entry["created"] = t.created;
            entry["inUse"] = t.inUse;
            entry["highWater"] = t.highWater;
            entry["spawns"] = t.spawns;
            entry["grown"] = t.grown;
            entry["reclaimed"] = t.reclaimed;
            pools.push_back(std::move(entry));
        }
    }
    out["pools"] = std::move(pools);
    return out;
}

}  // namespace MetroSandbox
