#pragma once
// SoundType: the kinds of an enemy's voice and weapon sounds (PlaySound of the enemy controllers).

#include <cstdint>

namespace MetroSandbox {

enum class SoundType : std::int32_t { Die = 0, Hit = 1, Idle = 2, Realize = 3, GetDamage = 4 };

}  // namespace MetroSandbox
