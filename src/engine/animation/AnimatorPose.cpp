// Animator: posing the registered skeletons from the motions of its layers.

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/PoseClipLibrary.h"
#include "engine/animation/Skeleton.h"

namespace engine {

namespace {

// A weighted sum of rotations on one hemisphere (q and -q are the same rotation).
void Accumulate(float (&sum)[4], const Quaternion& q, float w) {
    // The sign test flips q into the half of quaternion space the sum already points to, since
    // adding q and -q of one rotation would cancel out. An all-zero sum gives a dot product of 0,
    // so the first rotation goes in unflipped.
    const float sign = (sum[0] * q.x + sum[1] * q.y + sum[2] * q.z + sum[3] * q.w) < 0.0f ? -1.0f : 1.0f;
    sum[0] += q.x * w * sign;
    sum[1] += q.y * w * sign;
    sum[2] += q.z * w * sign;
    sum[3] += q.w * w * sign;
}

Quaternion Normalized(const float (&sum)[4]) {
    const float n = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2] + sum[3] * sum[3]);
    // A sum too short to divide by, or a NaN length, which fails the comparison too, falls back to
    // no rotation.
    if (!(n > 1e-8f)) return Quaternion::identity();
    return Quaternion(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
}

}  // namespace

bool Animator::isHuman() const {
    if (avatar_ && avatar_->isHuman()) return true;
    // One humanoid skeleton is enough, even when the avatar is absent or generic.
    for (const Ref<Skeleton>& s : skeletons_)
        if (s && s->isHuman()) return true;
    return false;
}

void Animator::AddSkeleton(Skeleton* skeleton) {
    // Registering the same skeleton twice must not make PoseSkeletons pose it twice.
    for (const Ref<Skeleton>& s : skeletons_)
        if (s.get() == skeleton) return;
    skeletons_.emplace_back(skeleton);
}

void Animator::RemoveSkeleton(Skeleton* skeleton) {
    // Entries whose reference has become empty are dropped in the same sweep.
    skeletons_.erase(std::remove_if(skeletons_.begin(), skeletons_.end(),
                                    [&](const Ref<Skeleton>& s) { return !s || s.get() == skeleton; }),
                     skeletons_.end());
}

void Animator::PoseSkeletons() {
    if (skeletons_.empty()) return;
    // A copy: a skeleton may leave while being posed (a transform listener switching it off).
    const std::vector<Ref<Skeleton>> list = skeletons_;
    for (const Ref<Skeleton>& s : list)
        if (Skeleton* skeleton = s.get(); skeleton != nullptr && skeleton->clips && skeleton->boneCount() > 0)
            PoseSkeleton(*skeleton);
}

void Animator::PoseSkeleton(Skeleton& skeleton) {
    const PoseClipLibrary& library = *skeleton.clips;
    const int bones = skeleton.boneCount();
    pose_.Resize(bones);
    // Four floats per bone hold the weighted quaternion sum, and cover holds the share of motion
    // weight that keyed the bone.
    std::vector<float> sums(static_cast<std::size_t>(bones) * 4);
    std::vector<float> cover(static_cast<std::size_t>(bones));
    AnimatorMotionSample samples[4];
    for (int layer = 0; layer < layerCount(); ++layer) {
        const float layerWeight = layer == 0 ? 1.0f : GetLayerWeight(layer);
        // Written as a negation so that a NaN weight skips the layer as well.
        if (!(layerWeight > 0.0f)) continue;
        const int n = playback_.SampleLayer(layer, samples);
        if (n == 0) continue;
        // The sums belong to one layer; pose_ alone carries the result from layer to layer, so
        // layers must run in ascending order.
        std::fill(sums.begin(), sums.end(), 0.0f);
        std::fill(cover.begin(), cover.end(), 0.0f);
        Vector3 root = Vector3::zero();
        float rootCover = 0.0f;
        for (int k = 0; k < n; ++k) {
            const AnimatorMotionSample& sample = samples[k];
            const PoseClip* clip = sample.clip != nullptr ? library.Find(*sample.clip) : nullptr;
            if (clip == nullptr) continue;  // no clip: the rest pose on the first layer, nothing above it
            const std::vector<int>& indices = skeleton.TrackIndices(*clip);
            for (std::size_t t = 0; t < clip->tracks.size(); ++t) {
                const int b = indices[t];
                // A negative index marks a track with no bone in this skeleton.
                if (b < 0) continue;
                float(&sum)[4] = *reinterpret_cast<float(*)[4]>(&sums[static_cast<std::size_t>(b) * 4]);
                Accumulate(sum, clip->SampleRotation(clip->tracks[t], sample.normalizedTime), sample.weight);
                cover[static_cast<std::size_t>(b)] += sample.weight;
            }
            if (!clip->root.empty()) {
                root += clip->Sample(clip->root, sample.normalizedTime) * sample.weight;
                rootCover += sample.weight;
            }
        }
        for (int b = 0; b < bones; ++b) {
            // Rounding can push the shares slightly above 1, which would make the rest share 1 - c
            // below negative.
            const float c = std::min(1.0f, cover[static_cast<std::size_t>(b)]);
            if (!(c > 0.0f)) continue;
            float(&sum)[4] = *reinterpret_cast<float(*)[4]>(&sums[static_cast<std::size_t>(b) * 4]);
            Quaternion& target = pose_.rotations[static_cast<std::size_t>(b)];
            if (layer == 0) {
                // Motions that do not key this bone hold it at rest for their share.
                Accumulate(sum, Quaternion::identity(), 1.0f - c);
                target = Normalized(sum);
            } else {
                // Normalizing takes the coverage out of the sum, so it comes back in the blend
                // factor: layer weight 0.5 and cover 0.6 move the bone 0.3 of the way from the
                // lower layers' result.
                target = Quaternion::Slerp(target, Normalized(sum), layerWeight * c);
            }
            pose_.weights[static_cast<std::size_t>(b)] = 1.0f;
        }
        if (rootCover > 0.0f) {
            if (layer == 0) {
                // Not divided by rootCover, so motions without root keys count as a zero offset: a
                // height of 0.1 at share 0.7 gives 0.07.
                pose_.rootOffset = root;
            } else {
                // Here the average of the keyed motions is wanted, and the missing share leaves
                // the lower layers' offset in place instead of pulling it to zero.
                const Vector3 layerRoot = root / rootCover;
                pose_.rootOffset = pose_.rootOffset +
                                   (layerRoot - pose_.rootOffset) * (layerWeight * std::min(1.0f, rootCover));
            }
            pose_.rootWeight = 1.0f;
        }
    }
    skeleton.ApplyPose(pose_);
}

}  // namespace engine
