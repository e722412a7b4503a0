/*
 * Evaluates and edits a curve that is kept as a vector of keys. Whole lists enter through
 * Sanitize, while single keys go through AddKey(const Keyframe&), which finds their place by
 * binary search; both paths keep the times finite and strictly increasing. Evaluate and
 * SmoothTangents depend on that order, because they search by time and divide by the gap between
 * neighbouring keys. EvaluateSegment does the cubic arithmetic for Evaluate and also supplies the
 * slope that AddKey(float, float) gives a new key.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Sorts by time, dropping keys with a non-finite time and later duplicates of a time.
std::vector<Keyframe> Sanitize(std::vector<Keyframe> keys) {
    // This must run before the sort: NaN compares false with every number, which breaks the strict
    // weak ordering that std::stable_sort requires.
    keys.erase(
        std::remove_if(keys.begin(), keys.end(), [](const Keyframe& k) { return !std::isfinite(k.time); }),
        keys.end());
    // Stability decides which duplicate survives. Keys listed at times 2, 1, 2 become 1, 2, 2 with
    // the first-listed 2 in front, and std::unique keeps the front one.
    std::stable_sort(keys.begin(), keys.end(), EarlierTime);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    return keys;
}

// Value and slope of the Hermite segment from k0 to k1 at time t (k0.time <= t <= k1.time).
void EvaluateSegment(const Keyframe& k0, const Keyframe& k1, float t, float& value, float& slope) {
    const float dt = k1.time - k0.time;
    // One non-finite tangent, NaN included, makes the whole segment a step. In the cubic below it
    // would turn the result into infinity or NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) {
        // A step: hold the earlier value until the later key.
        value = t < k1.time ? k0.value : k1.value;
        slope = 0.0f;
        return;
    }
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are per unit of time but s runs from 0 to 1, so they are scaled by dt here and the
    // slope is divided by dt at the end. For keys (0, 0) and (2, 4) with both tangents 2, t = 1
    // gives s = 0.5, m0 = m1 = 4, value 0.5 + 2 - 0.5 = 2 and slope 4 / 2 = 2.
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    value = (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value +
            (s3 - s2) * m1;
    slope = ((6 * s2 - 6 * s) * k0.value + (3 * s2 - 4 * s + 1) * m0 + (-6 * s2 + 6 * s) * k1.value +
             (3 * s2 - 2 * s) * m1) /
            dt;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(Sanitize(std::move(keys))) {}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = Sanitize(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    // When both tangents facing the segment equal the chord's slope, the cubic reduces to a line:
    // (0, 1) to (2, 5) has slope 2 and evaluates to 3 at time 1.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    return AnimationCurve({Keyframe(t0, v0, 0.0f, 0.0f), Keyframe(t1, v1, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v)});
    return AnimationCurve({Keyframe(t0, v, 0.0f, 0.0f), Keyframe(t1, v, 0.0f, 0.0f)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Written as a negation so that a NaN time also returns the first value. Together with the
    // next test it leaves only times strictly inside the range, so both it - 1 and it below are
    // real keys.
    if (keys_.size() == 1 || !(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after time; the segment is (it - 1, it).
    const auto it = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), EarlierTime);
    float value;
    float slope;
    EvaluateSegment(*(it - 1), *it, time, value, slope);
    return value;
}

int AnimationCurve::AddKey(float time, float value) {
    float slope = 0.0f;
    // Outside the key range, or with fewer than two keys, the curve is constant, so the slope
    // stays 0.
    if (keys_.size() >= 2 && time > keys_.front().time && time < keys_.back().time) {
        const auto it = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), EarlierTime);
        float ignored;
        EvaluateSegment(*(it - 1), *it, time, ignored, slope);
        // A non-finite slope stored as a tangent would turn both neighbouring segments into steps.
        if (!std::isfinite(slope)) slope = 0.0f;
    }
    return AddKey(Keyframe(time, value, slope, slope));
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    // The first key not earlier than the new one serves both as the duplicate check and as the
    // insertion point. Keys from that position on move up by one index.
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierTime);
    if (it != keys_.end() && it->time == key.time) return -1;
    const auto inserted = keys_.insert(it, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
    // Every reason to refuse is checked before the erase, so a failed call leaves the curve
    // untouched and AddKey cannot fail afterwards. The key's own time is exempt. With times 0, 1,
    // 2, moving index 0 to 1.5 returns index 1.
    for (int i = 0; i < length(); ++i) {
        if (i != index && keys_[i].time == key.time) return -1;
    }
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length()) return;
    Keyframe& k = keys_[index];
    float slope = 0.0f;
    int segments = 0;
    if (index > 0) {
        const Keyframe& prev = keys_[index - 1];
        slope += (k.value - prev.value) / (k.time - prev.time);
        ++segments;
    }
    if (index + 1 < length()) {
        const Keyframe& next = keys_[index + 1];
        slope += (next.value - k.value) / (next.time - k.time);
        ++segments;
    }
    // An end key has one segment and takes its slope whole; a lone key gets 0. For keys (0, 0),
    // (1, 2), (3, 2) the middle one averages 2 and 0 to 1, and weight 0.25 leaves 0.75.
    if (segments > 0) slope /= static_cast<float>(segments);
    slope *= 1.0f - Mathf::Clamp01(weight);
    k.inTangent = slope;
    k.outTangent = slope;
}

Keyframe AnimationCurve::GetKey(int index) const {
    if (index < 0 || index >= length()) return Keyframe();
    return keys_[index];
}

}  // namespace engine
