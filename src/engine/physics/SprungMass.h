#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// Shares of `mass` (kg) carried by wheels at `wheelOffsets` (metres from the centre of mass, body axes; y is
// ignored): the smallest shares that add up to the mass and balance it about the centre of mass. Falls back
// to equal shares when the wheels cannot balance it (fewer than two, or all at one point).
std::vector<float> SolveSprungMasses(const std::vector<Vector3>& wheelOffsets, float mass);

}  // namespace engine
