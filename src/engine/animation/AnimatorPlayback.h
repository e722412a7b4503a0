#pragma once
// The playback state of one animator: parameter values, and per layer the current state, its normalised time
// and a cross-fade in progress. It steps the controller's state machines and reports the events passed over.
// Plain data with no engine objects, so it is tested on its own; the Animator component owns one.
//
// One Step(dt), per layer with states:
//   1. The current state advances by dt * stateSpeed / length (normalised); during a cross-fade the next
//      state advances too and the fade completes once its duration has elapsed.
//   2. Events passed over by either state are reported, in playback order (for a looping state once per loop
//      pass). Layers other than the first report nothing while their weight is 0.
//   3. When no cross-fade is running, transitions are checked: any-state transitions first, then those of the
//      current state, in their order; the first whose conditions all hold (and whose exit time was reached)
//      is taken: the triggers it tests are consumed and the destination starts at the transition's offset.
//      At most one transition per layer per step. Triggers nothing consumes stay set.
// Exit time: on a looping state an exit time below 1 is met each time the pass crosses it; otherwise it is
// met once the normalised time has reached it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {

struct AnimatorStateInfo {
    int nameHash = 0;
    std::string name;
    std::string tag;
    float normalizedTime = 0.0f;  // whole part = completed loops
    float length = 0.0f;          // seconds at speed 1 (weighted for a blend state)
    float speed = 1.0f;           // the state's effective speed this step
    bool loop = false;

    bool IsName(std::string_view stateName) const { return nameHash == AnimatorStringToHash(stateName); }
    bool IsTag(std::string_view tagName) const { return tag == tagName; }
};

// One motion a layer is playing now, for posing a skeleton: the clip to sample (the state's motion, or one
// of a blend state's two motions around its parameter), where in it (normalised, whole part = loops done)
// and how much it counts (the shares of a layer add up to 1: blend weights times the cross-fade's).
struct AnimatorMotionSample {
    const std::string* clip = nullptr;  // owned by the controller
    double normalizedTime = 0.0;
    float weight = 0.0f;
    bool loop = false;
};

struct AnimatorFiredEvent {
    int layer = 0;
    int state = 0;
    const AnimationEvent* event = nullptr;  // owned by the controller
};

class AnimatorPlayback {
public:
    enum class ParameterResult { Ok, NoController, Unknown, WrongType };

    AnimatorPlayback() = default;
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Parameters back to their defaults, every layer to its default state at time 0, weights to defaults.
    void Reset();

    // Advances by dt seconds (already multiplied by the animator's speed). Fired events are appended to
    // `out`.
    void Step(float dt, std::vector<AnimatorFiredEvent>& out);

    ParameterResult SetFloat(int nameHash, float value);
    ParameterResult SetInteger(int nameHash, int value);
    ParameterResult SetBool(int nameHash, bool value);
    ParameterResult SetTrigger(int nameHash);
    ParameterResult ResetTrigger(int nameHash);
    ParameterResult GetFloat(int nameHash, float& out) const;
    ParameterResult GetInteger(int nameHash, int& out) const;
    // Bools and triggers (a trigger reads true while set and not yet consumed).
    ParameterResult GetBool(int nameHash, bool& out) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Layer 0 always weighs 1. Others are clamped to 0..1. Returns false for an index out of range.
    bool SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Jumps to a state at once (ending any cross-fade). layer -1 picks the first layer holding the state.
    // normalizedTime NaN keeps the time when the state is already current, else starts it at 0.
    // Returns false (changing nothing) when no such state or layer exists.
    bool Play(int stateHash, int layer, float normalizedTime);
    // Starts a cross-fade of `duration` seconds to the state; same layer and time rules as Play.
    bool CrossFade(int stateHash, float duration, int layer, float normalizedTime);

    // The motions layer `layer` plays now (at most four: two of the current state, two of the cross-fade's
    // destination); returns how many were written to `out`. 0 for a layer without states.
    int SampleLayer(int layer, AnimatorMotionSample (&out)[4]) const;

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The destination of the running cross-fade; a default info (nameHash 0) when none runs.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

private:
    struct StateRun {
        int state = -1;
        double normalizedTime = 0.0;
    };
    struct LayerRun {
        StateRun current;
        StateRun next;
        bool inTransition = false;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 1.0f;
    };
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    int ParamIndex(int nameHash) const;
    float StateSpeed(const AnimatorState& state) const;
    float StateLength(const AnimatorState& state) const;
    int DominantMotion(const AnimatorState& state) const;
    // Advances a state run; reports events when `report`. Returns the time before the step.
    double Advance(int layer, StateRun& run, float dt, bool report, std::vector<AnimatorFiredEvent>& out);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool ExitTimeMet(const AnimatorStateTransition& t, const AnimatorState& state, double before,
                     double after) const;
    void Begin(LayerRun& run, int destination, float duration, float offset);
    AnimatorStateInfo Info(int layer, const StateRun& run) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParamValue> params_;
    std::vector<LayerRun> layers_;
};

}  // namespace engine
