#pragma once

namespace engine {

// Friction coefficient of a tyre as a function of slip: rises linearly from (0, 0) to the extremum, falls
// linearly from the extremum to the asymptote and stays there. The coefficient multiplies the wheel's load
// (suspension force, newtons) and `stiffness` to give the largest force the tyre can carry.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Coefficient at |slip| (already multiplied by stiffness). Degenerate curves (extremum or asymptote slip
    // not increasing) are read as flat at the extremum value.
    float Evaluate(float slip) const;
};

}  // namespace engine
