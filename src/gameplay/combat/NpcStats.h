#pragma once
// NpcStats: what the enemies and civilians did this run, for the autoplay report and tests. Counted by the
// controllers as it happens; reset with the engine's other statics (engine::ResetHooks) and by Reset().
// Main thread only.

namespace MetroSandbox {

struct NpcStats {
    long enemiesNoticed = 0;          // notices of the player (the notice animation played)
    long enemiesKilled = 0;           // melee and shooter enemies brought to 0 health
    long meleeBlowsLanded = 0;        // melee blows that reached the player
    long enemyShots = 0;              // bullets fired by shooter enemies
    long civiliansFled = 0;           // escapes started
    long civiliansTurnedHostile = 0;  //
    long civiliansKilled = 0;

    static NpcStats& Get();
    static void Reset();
};

}  // namespace MetroSandbox
