#pragma once
// A skeleton: named bones as a hierarchy of transforms under the object this component sits on, each bone
// optionally playing a humanoid bone kind (HumanBodyBones), plus bones of other names (a tail, ears, a
// jaw of a beast). Model builders add the bones and hang drawn parts under them; animation poses them.
//
// Rest pose: every bone's local position and rotation when it was added. A pose (SkeletonPose) gives each
// bone a rotation relative to its rest rotation, and the root bone an offset from its rest position, with
// a weight per bone; ApplyPose writes them, so the same pose gives the same bones whatever came before.
//
// Poses come from the Animator: an enabled skeleton registers with the nearest Animator on its object or
// an ancestor (when enabled, and again when that animator is enabled), and that animator poses it from its
// states' clips after each of its steps, with `clips` (PoseClipLibrary) saying which clip each state plays.
// A skeleton without clips is left alone by the animator. Bone lookup by kind also answers
// Animator::GetBoneTransform.
//
// Bones are children of the skeleton's object (the first bone) or of another bone; a bone's transform is
// owned by the scene like any object's. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/SkeletonPose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Animator;
class PoseClip;
class PoseClipLibrary;
class Transform;

class Skeleton : public Component {
public:
    struct Bone {
        std::string name;
        HumanBodyBones kind = HumanBodyBones::LastBone;  // LastBone: not a humanoid bone
        int parent = -1;                                 // index of the parent bone, -1 for a root bone
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
    };

    // Which clip each animator state plays on this skeleton (null: the animator does not pose it).
    std::shared_ptr<const PoseClipLibrary> clips;

    // Adds a bone named `name` under bone `parent` (-1: under this object) at `localPosition`, turned by
    // `localRotation`; returns its index. A kind already taken, or a parent that is no bone, is refused
    // with a warning (-1).
    int AddBone(std::string boneName, HumanBodyBones kind, int parent, const Vector3& localPosition,
                const Quaternion& localRotation = Quaternion::identity());

    int boneCount() const { return static_cast<int>(bones_.size()); }
    const Bone& bone(int index) const { return bones_[static_cast<std::size_t>(index)]; }
    // Index of the bone of a kind or a name; -1 when there is none.
    int IndexOf(HumanBodyBones kind) const;
    int IndexOf(std::string_view boneName) const;
    // The bone's transform; nullptr when there is none (or it was destroyed).
    Transform* GetBone(HumanBodyBones kind) const;
    Transform* FindBone(std::string_view boneName) const;
    bool isHuman() const { return IndexOf(HumanBodyBones::Hips) >= 0; }

    // Writes a pose (sized for this skeleton; see SkeletonPose::Resize). Bones with weight 0 keep their rest.
    void ApplyPose(const SkeletonPose& pose);
    // Every bone back to its rest.
    void ResetPose();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The animator posing this skeleton, if any.
    Animator* animator() const { return animator_.get(); }

    // For each track of `clip`, the index of the bone it drives (-1 when this skeleton has no such bone);
    // worked out once per clip of the current library.
    const std::vector<int>& TrackIndices(const PoseClip& clip) const;

private:
    friend class Animator;
    void Attach();
    void Detach();

    std::vector<Bone> bones_;
    mutable std::vector<std::pair<const PoseClip*, std::vector<int>>> trackIndices_;
    mutable const PoseClipLibrary* indexedLibrary_ = nullptr;
    int byKind_[kHumanBoneCount];
    bool kindsInit_ = false;
    Ref<Animator> animator_;
};

}  // namespace engine
