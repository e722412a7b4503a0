#pragma once

namespace engine {

// Surface values of a collider. The pair of two colliders in contact uses the mean of their frictions and the
// larger of their bouncinesses.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;  // kept for authored data; the solver uses one friction (the dynamic one)
    float bounciness = 0.0f;      // 0 (no bounce) .. 1 (elastic)
};

}  // namespace engine
