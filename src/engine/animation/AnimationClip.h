#pragma once
// A clip for the legacy Animation component: a length, a wrap mode, events at times in seconds, and curves
// that move transforms under the animated object (doors swinging, lifts, props). Shared and immutable once
// loaded (std::shared_ptr<const AnimationClip>).
//
// A curve binds a transform by path from the animated object ("" = the object itself, "Hinge" or
// "Frame/Hinge" for descendants) and a property: "localPosition.x|y|z", "localEulerAngles.x|y|z",
// "localScale.x|y|z".
//
// JSON form:
//   {"name": "Open_Door_1", "length": 1.0, "wrapMode": "once",
//    "curves": [{"path": "Hinge", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 90]]}],
//    "events": [{"time": 0.9, "function": "DoorOpened"}]}
// Keys are [time, value] (straight lines between keys) or [time, value, inTangent, outTangent]. The length
// defaults to the last key time (1 without keys). Wrap modes: "once", "loop", "pingPong", "clampForever".
// Bad curves or events are skipped with a warning; malformed text gives nullptr and an error.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

class Transform;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ
};

struct AnimationCurveBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    AnimationCurve curve;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationEvent> events;  // times in seconds, sorted
    std::vector<AnimationCurveBinding> curves;

    // Adds an event, keeping the list sorted.
    void AddEvent(AnimationEvent e);
    // Poses the transforms under `root` as the clip has them at `time` seconds (no wrapping: the curves
    // clamp). Bindings whose path finds no transform are skipped.
    void SampleAnimation(Transform& root, float time) const;

    static std::shared_ptr<const AnimationClip> FromJson(std::string_view text, std::string& error,
                                                         std::vector<std::string>* warnings = nullptr);
    static bool ParseProperty(std::string_view text, AnimatedProperty& out);
};

}  // namespace engine
