/*
 * Turns a slip of either sign into a grip coefficient by choosing one piece of a piecewise-linear
 * curve.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float value;
    if (extremumSlip <= 0.0f) {
        value = extremumValue;
    } else if (s < extremumSlip) {
        value = s / extremumSlip * extremumValue;
    } else if (asymptoteSlip <= extremumSlip) {
        value = extremumValue;
    } else if (s < asymptoteSlip) {
        // With the default curve, slip 0.6 gives t = 0.5 and a value of 0.75 before stiffness.
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * t;
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

}  // namespace engine
