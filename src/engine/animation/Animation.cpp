/*
 * Plays named clips on one object by keeping a list of states, each with its own clip, time and
 * enabled flag. Play enables one state and rewinds the others, and Update hands the frame time to
 * Step. Step advances the enabled states, gathers the events they passed, poses the transforms and
 * switches off finished Once clips; the events go out last, when the whole pose is in place.
 */
#include "engine/animation/Animation.h"

#include <cmath>

#include "engine/animation/AnimationEventWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {

void Animation::SetClip(std::shared_ptr<const AnimationClip> clip) {
    clip_ = std::move(clip);
    // A state already known by this name is left as it is, with the clip it holds. A null clip
    // clears the default and keeps the states.
    if (clip_ && !GetState(clip_->name)) AddClip(clip_, clip_->name);
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string clipName) {
    if (!clip) return;
    // Adding under a known name swaps the clip and rewinds, but keeps the state's enabled flag,
    // speed and wrap mode, so a playing state carries on with the new clip from 0.
    if (AnimationState* existing = GetState(clipName)) {
        existing->clip = std::move(clip);
        existing->time = 0.0f;
        return;
    }
    AnimationState s;
    s.name = std::move(clipName);
    s.clip = std::move(clip);
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view clipName) {
    for (auto it = states_.begin(); it != states_.end(); ++it) {
        if (it->name == clipName) {
            states_.erase(it);
            return;
        }
    }
}

// The pointer leads into the states_ vector, so it may dangle after AddClip or RemoveClip; fetch
// it again rather than storing it.
AnimationState* Animation::GetState(std::string_view clipName) {
    for (auto& s : states_)
        if (s.name == clipName) return &s;
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view clipName) const {
    for (const auto& s : states_)
        if (s.name == clipName) return &s;
    return nullptr;
}

bool Animation::Play() {
    if (!clip_) return false;
    return Play(clip_->name);
}

bool Animation::Play(std::string_view clipName) {
    AnimationState* target = GetState(clipName);
    if (!target) {
        Debug::LogWarning("Animation: the clip '" + std::string(clipName) +
                          "' could not be played because it was not found (on '" + gameObject().name + "')");
        return false;
    }
    for (auto& s : states_) {
        if (&s == target) continue;
        s.enabled = false;
        s.time = 0.0f;
    }
    // Only a state that was off is rewound, so calling Play with the same name every frame does
    // not hold the clip at its start.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0.0f;
    }
    return true;
}

bool Animation::CrossFade(std::string_view clipName, float fadeLength) {
    (void)fadeLength;
    return Play(clipName);
}

void Animation::Stop() {
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0.0f;
    }
}

void Animation::Stop(std::string_view clipName) {
    if (AnimationState* s = GetState(clipName)) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

bool Animation::IsPlaying(std::string_view clipName) const {
    const AnimationState* s = GetState(clipName);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s.enabled) return true;
    return false;
}

// The first setting that is not Default wins: the state's, then the component's, then the clip's,
// and Once if all are Default. A Loop component thus overrides a Once clip.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return s.clip && s.clip->wrapMode != WrapMode::Default ? s.clip->wrapMode : WrapMode::Once;
}

float Animation::SampleTime(const AnimationState& s) const {
    const float len = s.length();
    // A zero length would make fmod return NaN below.
    if (len <= 0.0f) return 0.0f;
    switch (EffectiveWrap(s)) {
        case WrapMode::Loop: {
            const float t = std::fmod(s.time, len);
            // A negative speed can take the time below 0, where fmod keeps the sign: with length
            // 2, time -0.5 becomes 1.5.
            return t < 0.0f ? t + len : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(s.time, 2.0f * len);
            if (t < 0.0f) t += 2.0f * len;
            // The second half of the period runs backwards: with length 2, time 3 samples at 1 and
            // time 5 wraps to 1.
            return t <= len ? t : 2.0f * len - t;
        }
        default:
            return std::clamp(s.time, 0.0f, len);
    }
}

void Animation::Sample() {
    for (const auto& s : states_)
        if (s.enabled && s.clip) s.clip->SampleAnimation(transform(), SampleTime(s));
}

void Animation::Step(float deltaTime) {
    // Collect copies first, deliver after: a handler may change the component's clips.
    std::vector<AnimationEvent> fired;
    const auto collect = [&](const AnimationEvent& e) { fired.push_back(e); };
    for (auto& s : states_) {
        if (!s.enabled || !s.clip) continue;
        const float before = s.time;
        s.time += deltaTime * s.speed;
        const WrapMode wrap = EffectiveWrap(s);
        const float len = s.length();
        if (wrap == WrapMode::PingPong && len > 0.0f) {
            // One forward and one backward pass make a period of 2 * length: mirror the event times.
            std::vector<AnimationEvent> both = s.clip->events;
            for (const auto& e : s.clip->events) {
                AnimationEvent back = e;
                // With length 2, an event at 0.5 also fires at 3.5, when the backward pass reaches
                // the same pose.
                back.time = 2.0f * len - e.time;
                both.push_back(std::move(back));
            }
            // The mirrored events were appended in falling time order, so the list must be sorted
            // again.
            std::stable_sort(both.begin(), both.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
            animation_detail::ForEachPassedEvent(both, before, s.time, true, 2.0 * len, collect);
        } else {
            const bool loop = wrap == WrapMode::Loop;
            double to = s.time;
            // A clip that ends this step delivers its events up to and including its end.
            if (!loop && s.time >= len) to = std::nextafter(static_cast<double>(len), 1e30);
            // A ClampForever state stays enabled past its end; the empty span stops its last
            // events from firing again on every step.
            if (!loop && before >= len) to = before;
            animation_detail::ForEachPassedEvent(s.clip->events, before, to, loop, len, collect);
        }
        s.clip->SampleAnimation(transform(), SampleTime(s));
        // The last frame was posed just above, so rewinding here leaves it showing and only
        // readies the state for the next Play.
        if (wrap == WrapMode::Once && s.time >= len) {
            s.enabled = false;
            s.time = 0.0f;
        }
    }
    for (const auto& e : fired) {
        // Checked before each event because a handler may disable the component or its object; the
        // remaining events are then dropped.
        if (!isActiveAndEnabled()) return;
        if (e.argument == AnimationEventArgument::None)
            gameObject().SendMessage(e.functionName, SendMessageOptions::DontRequireReceiver);
        else
            gameObject().SendMessage(e.functionName, e.Argument(), SendMessageOptions::DontRequireReceiver);
    }
}

void Animation::Start() {
    // The isPlaying test keeps the default clip from replacing one that was already started by a
    // call to Play.
    if (playAutomatically && clip_ && !isPlaying()) Play(clip_->name);
}

void Animation::OnEnable() {
    if (playAutomatically && clip_ && !isPlaying()) Play(clip_->name);
}

void Animation::Update() {
    Step(Time::deltaTime);
}

}  // namespace engine
