#pragma once

namespace engine {

// Discrete bodies are tested at the end of each step only; the continuous modes sweep the body along its
// motion so that a fast body (a bullet at 50 m/s) cannot pass through a thin wall between two steps.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

}  // namespace engine
