/*
 * Keeps the counters in one function-local static, built at first use, so callers in any
 * initialization order reach the same object.
 */
#include "gameplay/combat/NpcStats.h"

#include "engine/core/ResetHooks.h"

namespace MetroSandbox {

namespace {
NpcStats& Stats() {
    static NpcStats stats;
    return stats;
}
const engine::ResetHooks::Registrar kReset("NpcStats", &NpcStats::Reset);
}  // namespace

NpcStats& NpcStats::Get() {
    return Stats();
}

void NpcStats::Reset() {
    Stats() = NpcStats{};
}

}  // namespace MetroSandbox
