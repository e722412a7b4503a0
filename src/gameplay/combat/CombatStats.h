#pragma once
// CombatStats: what happened in combat this run, for the autoplay report and tests: rounds fired, reloads,
// bullets that hit anything or a target (a character or a car), characters killed, enemy bullets, missiles
// and what they damaged, pickups granted. Counted by the weapons, projectiles and pickups as it happens;
// reset with the engine's other statics (engine::ResetHooks) and by Reset(). Main thread only.

#include "engine/math/Vector3.h"

namespace MetroSandbox {

class Human;

struct CombatStats {
    long shots = 0;             // rounds fired by the player's pistols
    long emptyPulls = 0;        // trigger pulls on an empty magazine (each starts a reload)
    long reloads = 0;           // reloads completed
    long bulletHits = 0;        // player bullets that hit anything
    long targetHits = 0;        // player bullets that damaged a character or a car
    long kills = 0;             // characters brought to 0 health by the player's bat, bullets or missiles
    long enemyBulletHits = 0;   // enemy bullets that hit anything
    long playerHitByEnemy = 0;  // enemy bullets that hurt the player
    long missiles = 0;          // missiles that exploded
    long missileVictims = 0;    // characters and cars damaged by them
    long pickups = 0;           // weapon, ammunition, cash and medkit pickups granted

    static CombatStats& Get();
    static void Reset();

    // Deals `damage` to `human` on the player's behalf (a swing, a bullet or a missile) and counts a kill
    // when that brings a live character to 0. Returns whether it killed.
    static bool DamageForPlayer(Human& human, int damage, const engine::Vector3& point);
};

}  // namespace MetroSandbox
