#pragma once
// An animator controller asset: parameters, layers of state machines, states with lengths, loops and events,
// and transitions on parameter conditions. It is immutable once loaded and shared between animators
// (std::shared_ptr<const AnimatorController>); the per-object playback state lives in the Animator.
//
// Assets are JSON text (loaded by the caller, e.g. from Resources). The format:
//
//   {
//     "name": "Hero",
//     "parameters": [ {"name": "Speed", "type": "float", "default": 0},
//                     {"name": "Swim", "type": "bool"}, {"name": "Hits", "type": "int", "default": 0},
//                     {"name": "Jump", "type": "trigger"} ],
//     "layers": [ {
//       "name": "Base Layer", "weight": 1, "defaultState": "Idle",
//       "states": [ {"name": "Idle", "length": 2.0, "loop": true, "speed": 1, "speedParameter":
//       "MotionSpeed", "motion": "Breathe",
//                    "tag": "Ground",
//                    "events": [ {"time": 0.5, "function": "FootstepLeft"},
//                                {"time": 0.9, "function": "Say", "string": "hi"} ]},
//                   {"name": "Move", "blendParameter": "Speed", "loop": true,
//                    "motions": [ {"name": "Walk", "threshold": 2, "length": 1.0, "events": [...]},
//                                 {"name": "Run", "threshold": 6, "length": 0.7, "events": [...]} ]} ],
//       "transitions": [ {"from": "Idle", "to": "Move", "duration": 0.1, "hasExitTime": false,
//                         "exitTime": 0.9, "offset": 0,
//                         "conditions": [ {"parameter": "Speed", "mode": "greater", "threshold": 0.1} ]} ],
//       "anyStateTransitions": [ {"to": "Die", "canTransitionToSelf": false,
//                                 "conditions": [ {"parameter": "Die", "mode": "if"} ]} ]
//     } ]
//   }
//
// Units: state and motion lengths in seconds at speed 1; event and exit times normalised (0..1 is one pass of
// the state); transition durations in seconds (a cross-fade; 0 switches at once); offsets normalised.
// Condition modes: "if" / "ifNot" (bool; "if" also for a trigger), "greater" / "less" (float or int),
// "equals" / "notEqual" (int). A 1D blend state ("motions" with thresholds on a float "blendParameter") plays
// for the weighted length of the two motions around the parameter's value; its events are those of the motion
// with the larger weight.
//
// Loading never throws. Malformed text gives nullptr and an error. Bad parts are dropped or defaulted with a
// warning (an unknown state or parameter drops the transition that names it; a non-positive length becomes
// 1).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into AnimatorController::parameters()
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    int destination = -1;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;           // normalised
    float duration = 0.0f;            // seconds of cross-fade
    float offset = 0.0f;              // normalised start time in the destination
    bool canTransitionToSelf = true;  // any-state transitions only
};

// One motion of a 1D blend state.
struct AnimatorMotion {
    std::string name;
    float threshold = 0.0f;
    float length = 1.0f;
    std::vector<AnimationEvent> events;  // sorted by time
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::string tag;
    float length = 1.0f;  // seconds at speed 1 (plain states)
    bool loop = false;
    float speed = 1.0f;
    int speedParameter = -1;                           // float parameter multiplying speed, or -1
    std::vector<AnimationEvent> events;                // sorted by time (plain states)
    int blendParameter = -1;                           // float parameter of a 1D blend state, or -1
    std::vector<AnimatorMotion> motions;               // sorted by threshold; empty for plain states
    std::vector<AnimatorStateTransition> transitions;  // evaluated in order
    // The clip a plain state poses a skeleton with (PoseClipLibrary); the state's name unless "motion" names
    // another, "" for none. Blend states pose with their motions' names.
    std::string motion;

    bool isBlend() const { return !motions.empty(); }
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    int defaultState = 0;  // -1 when the layer has no states
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;  // evaluated before the current state's

    int FindState(std::string_view stateName) const;
    int FindState(int nameHash) const;
};

class AnimatorController {
public:
    // Parses a controller. On malformed text or a top level that is not an object, returns nullptr and sets
    // `error`. Warnings about ignored or defaulted parts are appended to `warnings` (when given).
    static std::shared_ptr<const AnimatorController> FromJson(std::string_view text, std::string& error,
                                                              std::vector<std::string>* warnings = nullptr);
    // The same, logging the error or the warnings to the engine log under `assetName`.
    static std::shared_ptr<const AnimatorController> Load(std::string_view text, std::string_view assetName);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }

    int FindParameter(std::string_view parameterName) const;
    int FindParameter(int nameHash) const;
    int FindLayer(std::string_view layerName) const;

private:
    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
};

// The hash used for parameter and state names (32-bit FNV-1a of the UTF-8 bytes, as a signed int); stable
// across runs and machines.
int AnimatorStringToHash(std::string_view text);

}  // namespace engine
