/*
 * Builds the two report sections by walking the controllers' active lists at the moment of the
 * call and adding the running totals from NpcStats. The head counts therefore describe the present
 * scene, while the totals also cover characters already removed.
 */
#include "gameplay/combat/NpcReport.h"

#include "gameplay/combat/CivilianController.h"
#include "gameplay/combat/MeleeEnemyController.h"
#include "gameplay/combat/NpcStats.h"
#include "gameplay/combat/ShooterEnemyController.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

nlohmann::ordered_json NpcReport::Enemies() {
    const NpcStats& stats = NpcStats::Get();
    // One slot for each of the six statuses written below; a new Status value needs this size, the
    // bound in count and the list of names extended together.
    int byStatus[6] = {};
    int alive = 0;
    // Status and health are counted separately, so a body still listed adds to "Died" but not to
    // "alive".
    auto count = [&](Status status, bool live) {
        const int s = static_cast<int>(status);
        if (s >= 0 && s < 6) ++byStatus[s];
        if (live) ++alive;
    };
    for (const MeleeEnemyController* e : MeleeEnemyController::Active())
        if (!e->isDestroyed()) count(e->status, e->Health > 0);
    for (const ShooterEnemyController* e : ShooterEnemyController::Active())
        if (!e->isDestroyed()) count(e->status, e->Health > 0);
    nlohmann::ordered_json out;
    out["alive"] = alive;
    out["killed"] = stats.enemiesKilled;
    out["noticed"] = stats.enemiesNoticed;
    out["blowsLanded"] = stats.meleeBlowsLanded;
    out["shots"] = stats.enemyShots;
    const HeroController* hero = HeroController::instance.get();
    // Without a player object the damage reads 0, so the key is present either way.
    out["playerDamageTaken"] = hero ? hero->damageTaken() : 0;
    nlohmann::ordered_json statuses = nlohmann::ordered_json::object();
    for (Status s :
         {Status::Idle, Status::Moving, Status::Realizing, Status::Hitting, Status::Escaping, Status::Died})
        statuses[StatusName(s)] = byStatus[static_cast<int>(s)];
    out["byStatus"] = std::move(statuses);
    return out;
}

nlohmann::ordered_json NpcReport::Crowd() {
    const NpcStats& stats = NpcStats::Get();
    int civilians = 0, alive = 0, walking = 0, fleeing = 0;
    for (const CivilianController* c : CivilianController::Active()) {
        if (c->isDestroyed()) continue;
        ++civilians;
        // Bodies stay in "civilians" but go no further: 60 listed with 2 dead gives 58 alive.
        if (c->dead()) continue;
        ++alive;
        // Fleeing is tested first, so a civilian running along a path is not counted as walking
        // too.
        if (c->isEscaping)
            ++fleeing;
        else if (c->hasPath)
            ++walking;
    }
    nlohmann::ordered_json out;
    out["civilians"] = civilians;
    out["alive"] = alive;
    out["walking"] = walking;
    out["fleeing"] = fleeing;
    out["fled"] = stats.civiliansFled;
    out["turnedHostile"] = stats.civiliansTurnedHostile;
    out["killed"] = stats.civiliansKilled;
    return out;
}

}  // namespace MetroSandbox
