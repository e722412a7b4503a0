#pragma once
// One key of an AnimationCurve: a value at a time, with the slopes (value units per time unit) the curve
// has as it arrives at the key (inTangent) and as it leaves it (outTangent). An infinite tangent makes the
// segment on that side a step: the curve holds the earlier key's value until the later key.

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float timeIn, float valueIn) : time(timeIn), value(valueIn) {}
    constexpr Keyframe(float timeIn, float valueIn, float inTangentIn, float outTangentIn)
        : time(timeIn), value(valueIn), inTangent(inTangentIn), outTangent(outTangentIn) {}
};

}  // namespace engine
