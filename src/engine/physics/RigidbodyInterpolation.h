#pragma once

namespace engine {

// Whether a front end should smooth a body's drawn pose between fixed steps. Physics itself only stores it:
// transforms are always written with the pose at the end of each fixed step.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

}  // namespace engine
