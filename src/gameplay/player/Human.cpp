/*
 * Remembers a character's starting health and takes each blow off it, stopping at 0.
 */
#include "gameplay/player/Human.h"

#include <algorithm>

namespace MetroSandbox {

void Human::Start() {
    TotalHealth = Health;
}

void Human::GetDamage(int DamagePower, engine::Vector3 point) {
    (void)point;
    Health = std::max(0, Health - DamagePower);
}

}  // namespace MetroSandbox
