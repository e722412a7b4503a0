/*
 * Builds a bone hierarchy out of scene objects, writes poses onto it and keeps it registered with
 * the nearest animator. The methods share bones_: AddBone appends to it, and a parent must already
 * be there, so it has a lower index than its children. Poses start from the stored rest values,
 * and TrackIndices remembers which bone each clip track drives.
 */
#include "engine/animation/Skeleton.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/PoseClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {

// Both refusals come before the object is created, so a refused bone leaves nothing in the scene.
// Names are not checked for duplicates; lookup by name answers with the first.
int Skeleton::AddBone(std::string boneName, HumanBodyBones kind, int parent, const Vector3& localPosition,
                      const Quaternion& localRotation) {
    // byKind_ has no initial values, so it is filled with -1 before its first use; until then
    // IndexOf relies on kindsInit_.
    if (!kindsInit_) {
        std::fill(std::begin(byKind_), std::end(byKind_), -1);
        kindsInit_ = true;
    }
    const int k = static_cast<int>(kind);
    if (kind != HumanBodyBones::LastBone && (k < 0 || k >= kHumanBoneCount || byKind_[k] >= 0)) {
        Debug::LogWarning("Skeleton '" + gameObject().name + "': bone kind " +
                          std::string(HumanBodyBoneName(kind)) + " is taken; bone '" + boneName +
                          "' not added");
        return -1;
    }
    Transform* parentTransform = &transform();
    if (parent >= 0) {
        parentTransform =
            parent < boneCount() ? bones_[static_cast<std::size_t>(parent)].transform.get() : nullptr;
        if (parentTransform == nullptr) {
            Debug::LogWarning("Skeleton '" + gameObject().name + "': bone '" + boneName +
                              "' has no parent bone " + std::to_string(parent) + "; not added");
            return -1;
        }
    }
    GameObject* object = GameObject::Create(boneName, gameObject().scene());
    object->layer = gameObject().layer;
    object->transform().SetParent(parentTransform, false);
    object->transform().SetLocalPosition(localPosition);
    object->transform().SetLocalRotation(localRotation);
    Bone b;
    b.name = std::move(boneName);
    b.kind = kind;
    b.parent = parent;
    b.transform = &object->transform();
    b.restPosition = localPosition;
    b.restRotation = localRotation.normalized();
    bones_.push_back(std::move(b));
    // A track that matched no bone so far may match the new one.
    trackIndices_.clear();
    const int index = boneCount() - 1;
    if (kind != HumanBodyBones::LastBone) byKind_[k] = index;
    return index;
}

int Skeleton::IndexOf(HumanBodyBones kind) const {
    const int k = static_cast<int>(kind);
    if (!kindsInit_ || k < 0 || k >= kHumanBoneCount) return -1;
    return byKind_[k];
}

int Skeleton::IndexOf(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == boneName) return static_cast<int>(i);
    return -1;
}

Transform* Skeleton::GetBone(HumanBodyBones kind) const {
    const int i = IndexOf(kind);
    return i >= 0 ? bones_[static_cast<std::size_t>(i)].transform.get() : nullptr;
}

Transform* Skeleton::FindBone(std::string_view boneName) const {
    const int i = IndexOf(boneName);
    return i >= 0 ? bones_[static_cast<std::size_t>(i)].transform.get() : nullptr;
}

// The reference points into the cache, so it lasts only until another clip is added or the cache
// is cleared. Entries are keyed by clip address, which is why a change of library discards them.
const std::vector<int>& Skeleton::TrackIndices(const PoseClip& clip) const {
    if (indexedLibrary_ != clips.get()) {
        trackIndices_.clear();
        indexedLibrary_ = clips.get();
    }
    for (const auto& [c, indices] : trackIndices_)
        if (c == &clip) return indices;
    std::vector<int> indices;
    indices.reserve(clip.tracks.size());
    for (const PoseClip::Track& t : clip.tracks) {
        HumanBodyBones kind;
        // The kind wins over the name. The name is tried when the track names no kind or no bone
        // holds that kind.
        const int byKind = ParseHumanBodyBone(t.bone, kind) ? IndexOf(kind) : -1;
        indices.push_back(byKind >= 0 ? byKind : IndexOf(t.bone));
    }
    trackIndices_.emplace_back(&clip, std::move(indices));
    return trackIndices_.back().second;
}

void Skeleton::ApplyPose(const SkeletonPose& pose) {
    const std::size_t n = std::min(bones_.size(), pose.rotations.size());
    for (std::size_t i = 0; i < n; ++i) {
        Bone& b = bones_[i];
        Transform* t = b.transform.get();
        if (t == nullptr) continue;
        // A missing weight counts as 0, which gives the rest rotation. At 0.5, a 40-degree offset
        // turns the bone by 20.
        const float w = i < pose.weights.size() ? std::clamp(pose.weights[i], 0.0f, 1.0f) : 0.0f;
        const Quaternion offset =
            w >= 1.0f ? pose.rotations[i] : Quaternion::Slerp(Quaternion::identity(), pose.rotations[i], w);
        t->SetLocalRotation(b.restRotation * offset);
    }
    // Only the first bone has its position written here; ResetPose restores the position of every
    // bone.
    if (!bones_.empty()) {
        if (Transform* root = bones_[0].transform.get())
            root->SetLocalPosition(bones_[0].restPosition +
                                   pose.rootOffset * std::clamp(pose.rootWeight, 0.0f, 1.0f));
    }
}

void Skeleton::ResetPose() {
    for (Bone& b : bones_) {
        if (Transform* t = b.transform.get()) {
            t->SetLocalRotation(b.restRotation);
            t->SetLocalPosition(b.restPosition);
        }
    }
}

// Leaves the old animator before joining the new one, so the skeleton is not registered with both.
// Finding none just detaches it.
void Skeleton::Attach() {
    Animator* found = gameObject().GetComponentInParent<Animator>();
    if (found == animator_.get()) return;
    Detach();
    if (found != nullptr) {
        found->AddSkeleton(this);
        animator_ = found;
    }
}

// May run twice, as when OnDestroy follows OnDisable: the cleared reference makes the second call
// do nothing.
void Skeleton::Detach() {
    if (Animator* a = animator_.get()) a->RemoveSkeleton(this);
    animator_.reset();
}

void Skeleton::OnEnable() {
    Attach();
}

void Skeleton::OnDisable() {
    Detach();
}

void Skeleton::OnDestroy() {
    Detach();
}

}  // namespace engine
