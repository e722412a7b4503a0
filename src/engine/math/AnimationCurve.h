#pragma once
// A float curve over time made of keys joined by cubic Hermite segments (each segment uses the outTangent of
// its first key and the inTangent of its second). Outside the key range the curve is constant at the first
// or last key's value; a curve with one key is that key's value everywhere and a curve with no keys is 0.
// Keys are always sorted by time and no two keys share a time. Value type; not thread-safe for writes.

#include <vector>

#include "engine/math/Keyframe.h"

namespace engine {

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted, and a key at the same time as an earlier one in the list is
    // dropped, as is a key whose time is not finite.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // A straight line from (t0, v0) to (t1, v1); equal times give a constant curve at v0.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-shaped ease from (t0, v0) to (t1, v1) with flat tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The value v between t0 and t1 (and, clamped, everywhere).
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float time) const;

    // Adds a key with tangents that follow the curve's present slope at that time (or flat on an empty or
    // one-key curve). Returns its index, or -1 (nothing added) when a key already sits at that time or the
    // time is not finite.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces key `index` with `key` and returns its new index after re-sorting. Returns -1 and changes
    // nothing for an index out of range, a time that is not finite, or when another key already sits there.
    int MoveKey(int index, const Keyframe& key);
    // Removes key `index`; an index out of range is ignored (returns false).
    bool RemoveKey(int index);
    // Sets both tangents of key `index` to the mean slope of its two neighbouring segments, blended towards
    // flat by weight in [0, 1] (0 = the full slope, 1 = flat). An index out of range is ignored.
    void SmoothTangents(int index, float weight = 0.0f);

    int length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    // Same rules as the constructor.
    void SetKeys(std::vector<Keyframe> keys);
    // Key `index`, or a default Keyframe for an index out of range.
    Keyframe GetKey(int index) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
