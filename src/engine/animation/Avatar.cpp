/*
 * Maps humanoid bones to transform names and loads that mapping from JSON. The name table ties
 * enum values to their spelling in both directions: the loader parses each key of the "human"
 * object into a bone and stores the transform name in that bone's slot. Text that cannot be
 * parsed, or whose root is not an object, ends the load with an error, while a bad entry costs
 * only itself and a warning. The avatar is filled while still mutable and handed out as const.
 */
#include "engine/animation/Avatar.h"

#include "engine/animation/AnimationJson.h"

namespace engine {

namespace {

// Indexed by the enum's numeric value, so the order must match HumanBodyBones exactly. UpperChest
// therefore stands last, after the fingers, and not beside Chest.
constexpr std::string_view kBoneNames[] = {"Hips",
                                           "LeftUpperLeg",
                                           "RightUpperLeg",
                                           "LeftLowerLeg",
                                           "RightLowerLeg",
                                           "LeftFoot",
                                           "RightFoot",
                                           "Spine",
                                           "Chest",
                                           "Neck",
                                           "Head",
                                           "LeftShoulder",
                                           "RightShoulder",
                                           "LeftUpperArm",
                                           "RightUpperArm",
                                           "LeftLowerArm",
                                           "RightLowerArm",
                                           "LeftHand",
                                           "RightHand",
                                           "LeftToes",
                                           "RightToes",
                                           "LeftEye",
                                           "RightEye",
                                           "Jaw",
                                           "LeftThumbProximal",
                                           "LeftThumbIntermediate",
                                           "LeftThumbDistal",
                                           "LeftIndexProximal",
                                           "LeftIndexIntermediate",
                                           "LeftIndexDistal",
                                           "LeftMiddleProximal",
                                           "LeftMiddleIntermediate",
                                           "LeftMiddleDistal",
                                           "LeftRingProximal",
                                           "LeftRingIntermediate",
                                           "LeftRingDistal",
                                           "LeftLittleProximal",
                                           "LeftLittleIntermediate",
                                           "LeftLittleDistal",
                                           "RightThumbProximal",
                                           "RightThumbIntermediate",
                                           "RightThumbDistal",
                                           "RightIndexProximal",
                                           "RightIndexIntermediate",
                                           "RightIndexDistal",
                                           "RightMiddleProximal",
                                           "RightMiddleIntermediate",
                                           "RightMiddleDistal",
                                           "RightRingProximal",
                                           "RightRingIntermediate",
                                           "RightRingDistal",
                                           "RightLittleProximal",
                                           "RightLittleIntermediate",
                                           "RightLittleDistal",
                                           "UpperChest"};
// Catches a name added or removed on one side only. It compares counts, so two swapped names would
// still compile and map bones wrongly.
static_assert(std::size(kBoneNames) == kHumanBoneCount);

}  // namespace

std::string_view HumanBodyBoneName(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    // LastBone equals kHumanBoneCount, so it fails the range check like any other invalid value
    // and shares its name with them.
    return i >= 0 && i < kHumanBoneCount ? kBoneNames[i] : std::string_view("LastBone");
}

// Compares exactly, including case, by a linear scan. On failure `out` is left untouched, and
// "LastBone" is not accepted because the table has no such entry.
bool ParseHumanBodyBone(std::string_view name, HumanBodyBones& out) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        if (kBoneNames[i] == name) {
            out = static_cast<HumanBodyBones>(i);
            return true;
        }
    }
    return false;
}

// A single non-empty mapping makes the avatar human; no minimum set of bones is required.
bool Avatar::isHuman() const {
    for (const auto& b : bones_)
        if (!b.empty()) return true;
    return false;
}

const std::string& Avatar::BoneName(HumanBodyBones bone) const {
    // The function returns a reference, so the out-of-range case needs a string that outlives the
    // call.
    static const std::string kEmpty;
    const int i = static_cast<int>(bone);
    return i >= 0 && i < kHumanBoneCount ? bones_[i] : kEmpty;
}

void Avatar::SetBone(HumanBodyBones bone, std::string transformName) {
    const int i = static_cast<int>(bone);
    // An out-of-range bone is ignored. An empty transformName unmaps the bone, because empty is
    // what BoneName and isHuman take as unmapped.
    if (i >= 0 && i < kHumanBoneCount) bones_[i] = std::move(transformName);
}

std::shared_ptr<const Avatar> Avatar::FromJson(std::string_view text, std::string& error,
                                               std::vector<std::string>* warnings) {
    nlohmann::json root;
    if (!animation_detail::ParseJsonText(text, root, error)) return nullptr;
    if (!root.is_object()) {
        error = "an avatar must be a JSON object";
        return nullptr;
    }
    // Warnings are gathered here first because the caller may pass no list.
    std::vector<std::string> local;
    animation_detail::AnimationJson rd(local);
    auto avatar = std::make_shared<Avatar>(rd.String(root, "name", "", "avatar"));
    // A missing or null "human" is a valid generic avatar and gives no warning; any other value
    // that is not an object gives one.
    if (auto it = root.find("human"); it != root.end() && !it->is_null()) {
        if (!it->is_object()) {
            rd.Warn("avatar: 'human' is not an object; the avatar is generic");
        } else {
            for (auto b = it->begin(); b != it->end(); ++b) {
                HumanBodyBones bone;
                if (!ParseHumanBodyBone(b.key(), bone))
                    rd.Warn("avatar: unknown bone '" + b.key() + "'; skipped");
                else if (!b->is_string())
                    rd.Warn("avatar: bone '" + b.key() + "' must name a transform; skipped");
                else
                    avatar->SetBone(bone, b->get<std::string>());
            }
        }
    }
    // Appended after whatever the caller's list already holds. The error returns above leave that
    // list unchanged.
    if (warnings) warnings->insert(warnings->end(), local.begin(), local.end());
    return avatar;
}

}  // namespace engine
