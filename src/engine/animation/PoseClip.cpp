/*
 * Evaluates a clip's keyed curves at a normalised time and looks up tracks by bone name.
 */
#include "engine/animation/PoseClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 PoseClip::Sample(const std::vector<Key>& keys, double t) const {
    if (keys.empty()) return Vector3::zero();
    if (keys.size() == 1) return keys.front().value;
    // Looping keeps the fraction, so 2.25 samples at 0.25 and -0.25 at 0.75.
    float u = static_cast<float>(loop ? t - std::floor(t) : std::clamp(t, 0.0, 1.0));
    // NaN or infinite time would otherwise slip through the comparisons below.
    if (!std::isfinite(u)) u = 0.0f;
    const std::size_t n = keys.size();
    if (u <= keys.front().time) return keys.front().value;
    if (u >= keys.back().time) return keys.back().value;
    std::size_t i = 0;
    while (i + 2 < n && u > keys[i + 1].time) ++i;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    const float span = b.time - a.time;
    // Keys at nearly the same time would divide by about zero.
    const float s = span > 1e-6f ? (u - a.time) / span : 0.0f;
    // Neighbours for the curve's tangents: across the wrap for a loop (whose ends agree), else the ends.
    const Vector3 p0 = i > 0 ? keys[i - 1].value : (loop && n > 2 ? keys[n - 2].value : a.value);
    // The wrap skips the duplicate end key: past the last key comes keys[1], since keys[0] repeats
    // it.
    const Vector3 p3 = i + 2 < n ? keys[i + 2].value : (loop && n > 2 ? keys[1].value : b.value);
    const Vector3& p1 = a.value;
    const Vector3& p2 = b.value;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (p1 * 2.0f + (p2 - p0) * s + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * s2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * s3) *
           0.5f;
}

const PoseClip::Track* PoseClip::FindTrack(std::string_view bone) const {
    for (const Track& t : tracks)
        if (t.bone == bone) return &t;
    return nullptr;
}

}  // namespace engine
