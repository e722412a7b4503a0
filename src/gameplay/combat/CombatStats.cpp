/*
 * Keeps one set of counters, created on first use and zeroed in place, so references from Get()
 * stay valid.
 */
#include "gameplay/combat/CombatStats.h"

#include "engine/core/ResetHooks.h"
#include "gameplay/player/Human.h"

namespace MetroSandbox {

namespace {
CombatStats& Stats() {
    static CombatStats stats;
    return stats;
}
const engine::ResetHooks::Registrar kReset("CombatStats", &CombatStats::Reset);
}  // namespace

CombatStats& CombatStats::Get() {
    return Stats();
}

void CombatStats::Reset() {
    Stats() = CombatStats{};
}

bool CombatStats::DamageForPlayer(Human& human, int damage, const engine::Vector3& point) {
    // Read before the damage: health going 10 to -10 counts, a further hit on the body does not.
    const bool wasAlive = human.Health > 0;
    human.GetDamage(damage, point);
    const bool killed = wasAlive && human.Health <= 0;
    if (killed) ++Stats().kills;
    return killed;
}

}  // namespace MetroSandbox
