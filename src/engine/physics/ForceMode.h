#pragma once

namespace engine {

// How a force or torque passed to Rigidbody::AddForce and friends changes the body. Every mode is accumulated
// and takes effect at the next fixed step (reading velocity right after the call shows no change yet).
//   Force          newtons (N·m for torque), scaled by the step time and divided by mass (inertia)
//   Acceleration   m/s² (rad/s²), scaled by the step time, mass ignored
//   Impulse        N·s (N·m·s), divided by mass (inertia), not scaled by time
//   VelocityChange m/s (rad/s), applied as it is
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace engine
