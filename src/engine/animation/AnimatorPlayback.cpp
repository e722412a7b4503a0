/*
 * Plays an animator controller asset for one object: it keeps parameter values and, for each
 * layer, the running state plus a second one while a cross-fade is under way. Callers set
 * parameters by name hash, then call Step, which moves each layer's time forward, collects the
 * events passed, finishes fades and then looks for a transition to take. Play and CrossFade change
 * a layer directly, bypassing conditions. The sampling and info methods read the result without
 * changing it. Parameter values and layer runs are indexed in parallel with the controller's own
 * lists, so a Reset has to build both before anything else indexes them.
 */
#include "engine/animation/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationEventWindow.h"

namespace engine {

using T = AnimatorControllerParameterType;

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    Reset();
}

// Drops all playback progress and parameter values and rebuilds them from the controller's
// defaults. With no controller both lists stay empty, so the layer range checks elsewhere reject
// every index.
void AnimatorPlayback::Reset() {
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // Triggers start lowered whatever default the asset gives; a default applies to real bools
        // alone.
        v.b = p.type == T::Bool ? p.defaultBool : false;
        params_.push_back(v);
    }
    for (std::size_t i = 0; i < controller_->layers().size(); ++i) {
        const auto& layer = controller_->layers()[i];
        LayerRun run;
        // A layer without states has -1 here, which Step and Info test before indexing the state
        // list.
        run.current.state = layer.defaultState;
        // The base layer runs at full weight regardless of the asset's value; SetLayerWeight keeps
        // it that way.
        run.weight = i == 0 ? 1.0f : layer.defaultWeight;
        layers_.push_back(run);
    }
}

int AnimatorPlayback::ParamIndex(int nameHash) const {
    return controller_ ? controller_->FindParameter(nameHash) : -1;
}

// Shared opening of the parameter accessors. It declares `index` and `type` in the calling method
// and returns from that method on failure, testing for the controller first, then the name, then
// the type. The check is expanded last, so it may refer to `type`.
#define RUZO_PARAM_PRELUDE(expectedCheck)                   \
    if (!controller_) return ParameterResult::NoController; \
    const int index = ParamIndex(nameHash);                 \
    if (index < 0) return ParameterResult::Unknown;         \
    const T type = controller_->parameters()[index].type;   \
    if (!(expectedCheck)) return ParameterResult::WrongType;

AnimatorPlayback::ParameterResult AnimatorPlayback::SetFloat(int nameHash, float value) {
    RUZO_PARAM_PRELUDE(type == T::Float)
    params_[index].f = value;
    return ParameterResult::Ok;
}

AnimatorPlayback::ParameterResult AnimatorPlayback::SetInteger(int nameHash, int value) {
    RUZO_PARAM_PRELUDE(type == T::Int)
    params_[index].i = value;
    return ParameterResult::Ok;
}

AnimatorPlayback::ParameterResult AnimatorPlayback::SetBool(int nameHash, bool value) {
    RUZO_PARAM_PRELUDE(type == T::Bool)
    params_[index].b = value;
    return ParameterResult::Ok;
}

// Raises the trigger, which stays up across steps until a transition conditioned on it is taken,
// ResetTrigger lowers it, or Reset rebuilds the values.
AnimatorPlayback::ParameterResult AnimatorPlayback::SetTrigger(int nameHash) {
    RUZO_PARAM_PRELUDE(type == T::Trigger)
    params_[index].b = true;
    return ParameterResult::Ok;
}

AnimatorPlayback::ParameterResult AnimatorPlayback::ResetTrigger(int nameHash) {
    RUZO_PARAM_PRELUDE(type == T::Trigger)
    params_[index].b = false;
    return ParameterResult::Ok;
}

AnimatorPlayback::ParameterResult AnimatorPlayback::GetFloat(int nameHash, float& out) const {
    RUZO_PARAM_PRELUDE(type == T::Float)
    out = params_[index].f;
    return ParameterResult::Ok;
}

AnimatorPlayback::ParameterResult AnimatorPlayback::GetInteger(int nameHash, int& out) const {
    RUZO_PARAM_PRELUDE(type == T::Int)
    out = params_[index].i;
    return ParameterResult::Ok;
}

// Triggers can be read here too, since they share the bool slot; reading one does not lower it.
AnimatorPlayback::ParameterResult AnimatorPlayback::GetBool(int nameHash, bool& out) const {
    RUZO_PARAM_PRELUDE(type == T::Bool || type == T::Trigger)
    out = params_[index].b;
    return ParameterResult::Ok;
}

#undef RUZO_PARAM_PRELUDE

bool AnimatorPlayback::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) return false;
    // A weight for the base layer is accepted but ignored, so the caller sees success and the
    // layer stays at 1.
    if (layer == 0) return true;
    // NaN is handled apart because clamp would let it through; other values are limited to 0..1.
    layers_[layer].weight = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
    return true;
}

float AnimatorPlayback::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[layer].weight;
}

// The state's own speed times its optional parameter. The result may be negative, which plays
// backwards; an infinite or NaN product becomes 0, which holds the state still instead of spoiling
// its time for good.
float AnimatorPlayback::StateSpeed(const AnimatorState& state) const {
    float speed = state.speed;
    if (state.speedParameter >= 0) speed *= params_[state.speedParameter].f;
    return std::isfinite(speed) ? speed : 0.0f;
}

namespace {

// Weights of the two motions around `value` (motions sorted by threshold): index of the lower, weight of the
// upper (0..1).
void BlendPair(const AnimatorState& state, float value, int& lower, float& upperWeight) {
    const auto& m = state.motions;
    lower = 0;
    upperWeight = 0.0f;
    // A value at or below the first threshold, or NaN, plays the first motion alone. The negated
    // comparison is what catches NaN.
    if (m.size() < 2 || !(value > m.front().threshold)) return;
    if (value >= m.back().threshold) {
        lower = static_cast<int>(m.size()) - 1;
        return;
    }
    for (std::size_t i = 0; i + 1 < m.size(); ++i) {
        // The first upper threshold above the value closes the pair. With thresholds 2 and 6 and a
        // value of 3, lower is 0 and the upper weight is (3 - 2) / 4 = 0.25.
        if (value < m[i + 1].threshold) {
            lower = static_cast<int>(i);
            const float span = m[i + 1].threshold - m[i].threshold;
            upperWeight = span > 0.0f ? (value - m[i].threshold) / span : 1.0f;
            return;
        }
    }
}

}  // namespace

// Blend length follows the parameter's present value, so it can change from step to step. Motions
// of 1.0 s and 0.7 s with an upper weight of 0.25 give 0.75 + 0.175 = 0.925 s.
float AnimatorPlayback::StateLength(const AnimatorState& state) const {
    if (!state.isBlend()) return state.length;
    int lower;
    float w;
    BlendPair(state, state.blendParameter >= 0 ? params_[state.blendParameter].f : 0.0f, lower, w);
    const float a = state.motions[lower].length;
    // With no upper weight, lower may be the last motion, so lower + 1 must not be read.
    if (w <= 0.0f) return a;
    return a * (1.0f - w) + state.motions[lower + 1].length * w;
}

int AnimatorPlayback::DominantMotion(const AnimatorState& state) const {
    int lower;
    float w;
    BlendPair(state, state.blendParameter >= 0 ? params_[state.blendParameter].f : 0.0f, lower, w);
    // An even split goes to the lower motion.
    return w > 0.5f ? lower + 1 : lower;
}

// Moves one state's normalised time and returns the time it had before, which Step needs for exit
// times. A 2 s state at speed 1 gains 0.25 for a dt of 0.5. Time is not wrapped: 2.25 in a looping
// state means a quarter into the third pass, and a non-looping state runs on past 1.
double AnimatorPlayback::Advance(int layer, StateRun& run, float dt, bool report,
                                 std::vector<AnimatorFiredEvent>& out) {
    const auto& state = controller_->layers()[layer].states[run.state];
    const double before = run.normalizedTime;
    // The floor keeps the division below finite when a length is zero or tiny.
    const float length = std::max(StateLength(state), 1e-4f);
    double after = before + static_cast<double>(dt) * StateSpeed(state) / length;
    // Playing backwards stops a non-looping state at its start; a looping one may go below 0.
    if (!state.loop && after < 0.0) after = 0.0;
    run.normalizedTime = after;
    if (report) {
        const auto& events = state.isBlend() ? state.motions[DominantMotion(state)].events : state.events;
        animation_detail::ForEachPassedEvent(events, before, after, state.loop, 1.0,
                                             [&](const AnimationEvent& e) {
                                                 // The fired event points into the controller's own
                                                 // event list, so it is valid only while the
                                                 // controller is alive.
                                                 out.push_back({layer, run.state, &e});
                                             });
    }
    return before;
}

// All conditions must hold, and an empty list holds at once. Each parameter index is used
// unchecked, so the controller must hold valid ones.
bool AnimatorPlayback::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        const ParamValue& v = params_[c.parameter];
        const T type = controller_->parameters()[c.parameter].type;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = type == T::Int ? v.i > c.threshold : v.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = type == T::Int ? v.i < c.threshold : v.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is stored as a float, so it is rounded to the nearest integer,
                // halves away from zero: 2.5 compares as 3.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool AnimatorPlayback::ExitTimeMet(const AnimatorStateTransition& t, const AnimatorState& state,
                                   double before, double after) const {
    if (!t.hasExitTime) return true;
    // In a looping state an exit time below 1 is met once per pass, in the step that crosses it.
    // With 0.9, going from 1.8 to 1.95 compares floor(1.05) with floor(0.9) and passes; the next
    // step, 1.95 to 2.1, gives 1 against 1 and does not.
    if (state.loop && t.exitTime < 1.0f) {
        if (after <= before) return false;
        return std::floor(after - t.exitTime) > std::floor(before - t.exitTime);
    }
    // Otherwise the exit time is a mark on the total time, and it stays met once reached, so the
    // conditions may come true later.
    return after >= t.exitTime;
}

// Enters a state at once, or starts a fade in which the current state keeps playing until Step
// sees the duration used up.
void AnimatorPlayback::Begin(LayerRun& run, int destination, float duration, float offset) {
    if (duration <= 0.0f) {
        run.current = {destination, offset};
        run.inTransition = false;
        return;
    }
    run.next = {destination, offset};
    run.inTransition = true;
    run.fadeElapsed = 0.0f;
    run.fadeDuration = duration;
}

void AnimatorPlayback::Step(float dt, std::vector<AnimatorFiredEvent>& out) {
    // A NaN or infinite dt would spoil every stored time, so the whole step is skipped.
    if (!controller_ || !std::isfinite(dt)) return;
    for (int li = 0; li < layerCount(); ++li) {
        LayerRun& run = layers_[li];
        if (run.current.state < 0) continue;
        // Layers at zero weight still advance and take transitions, so they are in the right state
        // when faded in, but they report no events.
        const bool report = li == 0 || run.weight > 0.0f;
        double before = Advance(li, run.current, dt, report, out);
        double after = run.current.normalizedTime;
        if (run.inTransition) {
            const double nextBefore = Advance(li, run.next, dt, report, out);
            // The absolute value lets a fade finish even when time is stepped backwards.
            run.fadeElapsed += std::fabs(dt);
            if (run.fadeElapsed >= run.fadeDuration) {
                run.current = run.next;
                run.inTransition = false;
                // The state faded in is now current, so exit times below must be tested against
                // its own span of time, not the old state's.
                before = nextBefore;
                after = run.current.normalizedTime;
            }
        }
        // No transition is looked for while a fade is still running; triggers raised meanwhile
        // stay up for later.
        if (run.inTransition) continue;

        const auto& layer = controller_->layers()[li];
        const auto& state = layer.states[run.current.state];
        const AnimatorStateTransition* taken = nullptr;
        for (const auto& t : layer.anyStateTransitions) {
            if (!t.canTransitionToSelf && t.destination == run.current.state) continue;
            if (ExitTimeMet(t, state, before, after) && ConditionsHold(t)) {
                taken = &t;
                break;
            }
        }
        if (!taken) {
            for (const auto& t : state.transitions) {
                if (ExitTimeMet(t, state, before, after) && ConditionsHold(t)) {
                    taken = &t;
                    break;
                }
            }
        }
        if (!taken) continue;
        // Only the transition taken consumes its triggers. Layers are handled in order, so a later
        // layer in this same step already sees them lowered.
        for (const auto& c : taken->conditions)
            if (controller_->parameters()[c.parameter].type == T::Trigger) params_[c.parameter].b = false;
        Begin(run, taken->destination, taken->duration, taken->offset);
    }
}

namespace {

// Finds the layer and state for a hash. A layer of -1 searches from the base layer up and takes
// the first match; an explicit index looks in that layer alone. Returns -1 when nothing matches,
// and stateIndex is meaningful only on success.
int ResolveLayer(const AnimatorController& c, int stateHash, int layer, int& stateIndex) {
    const int count = static_cast<int>(c.layers().size());
    if (layer >= count || layer < -1) return -1;
    if (layer >= 0) {
        stateIndex = c.layers()[layer].FindState(stateHash);
        return stateIndex >= 0 ? layer : -1;
    }
    for (int i = 0; i < count; ++i) {
        stateIndex = c.layers()[i].FindState(stateHash);
        if (stateIndex >= 0) return i;
    }
    return -1;
}

}  // namespace

bool AnimatorPlayback::Play(int stateHash, int layer, float normalizedTime) {
    if (!controller_) return false;
    int state = -1;
    const int li = ResolveLayer(*controller_, stateHash, layer, state);
    if (li < 0) return false;
    LayerRun& run = layers_[li];
    double time = normalizedTime;
    // NaN means no time was asked for: the state already playing keeps its place, another starts
    // at 0.
    if (std::isnan(normalizedTime)) time = run.current.state == state ? run.current.normalizedTime : 0.0;
    run.current = {state, time};
    run.inTransition = false;
    return true;
}

bool AnimatorPlayback::CrossFade(int stateHash, float duration, int layer, float normalizedTime) {
    if (!controller_) return false;
    // Zero, negative and NaN durations all become an immediate switch.
    if (!(duration > 0.0f)) return Play(stateHash, layer, normalizedTime);
    int state = -1;
    const int li = ResolveLayer(*controller_, stateHash, layer, state);
    if (li < 0) return false;
    const float offset = std::isnan(normalizedTime) ? 0.0f : normalizedTime;
    Begin(layers_[li], state, duration, offset);
    return true;
}

// Lists the motions posing a layer with their shares, returning how many entries were filled. Four
// are enough: two states in a fade, two motions each. A quarter into a fade from a plain state to
// a blend with upper weight 0.4, the shares are 0.75, 0.15 and 0.1. The layer's weight is not
// included, and the name pointers refer to the controller's strings.
int AnimatorPlayback::SampleLayer(int layer, AnimatorMotionSample (&out)[4]) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return 0;
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const auto& states = controller_->layers()[static_cast<std::size_t>(layer)].states;
    int n = 0;
    auto add = [&](const StateRun& r, float share) {
        // A state with no share adds no entry, such as the incoming one before the fade's first
        // step.
        if (r.state < 0 || r.state >= static_cast<int>(states.size()) || !(share > 0.0f)) return;
        const AnimatorState& state = states[static_cast<std::size_t>(r.state)];
        if (!state.isBlend()) {
            out[n++] = {&state.motion, r.normalizedTime, share, state.loop};
            return;
        }
        int lower;
        float w;
        BlendPair(state, state.blendParameter >= 0 ? params_[state.blendParameter].f : 0.0f, lower, w);
        out[n++] = {&state.motions[static_cast<std::size_t>(lower)].name, r.normalizedTime,
                    share * (1.0f - w), state.loop};
        if (w > 0.0f)
            out[n++] = {&state.motions[static_cast<std::size_t>(lower) + 1].name, r.normalizedTime, share * w,
                        state.loop};
    };
    float fade = 0.0f;
    if (run.inTransition)
        fade = run.fadeDuration > 0.0f ? std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f) : 1.0f;
    add(run.current, 1.0f - fade);
    if (run.inTransition) add(run.next, fade);
    return n;
}

// Length and speed are worked out from the present parameter values, not those of the last step. A
// layer with no state gives a default info.
AnimatorStateInfo AnimatorPlayback::Info(int layer, const StateRun& run) const {
    AnimatorStateInfo info;
    if (!controller_ || run.state < 0) return info;
    const auto& state = controller_->layers()[layer].states[run.state];
    info.nameHash = state.nameHash;
    info.name = state.name;
    info.tag = state.tag;
    info.normalizedTime = static_cast<float>(run.normalizedTime);
    info.length = StateLength(state);
    info.speed = StateSpeed(state);
    info.loop = state.loop;
    return info;
}

AnimatorStateInfo AnimatorPlayback::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return Info(layer, layers_[layer].current);
}

AnimatorStateInfo AnimatorPlayback::GetNextStateInfo(int layer) const {
    // The next state's data is left in place after a fade ends, so the transition flag decides
    // whether it means anything.
    if (layer < 0 || layer >= layerCount() || !layers_[layer].inTransition) return {};
    return Info(layer, layers_[layer].next);
}

bool AnimatorPlayback::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].inTransition;
}

}  // namespace engine
