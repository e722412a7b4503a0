#pragma once
// A skeleton mapping: which transform under the animated object plays each humanoid bone. Shared and
// immutable once loaded (std::shared_ptr<const Avatar>). The Animator resolves a bone by searching the
// object's descendants for a transform of the mapped name.
//
// JSON form: {"name": "Rider", "human": {"Hips": "mixed_hips", "Head": "head", ...}}; keys are HumanBodyBones
// names. An avatar without a human map is generic (isHuman false). Unknown bone names are skipped with a
// warning; malformed text gives nullptr and an error.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/HumanBodyBones.h"

namespace engine {

class Avatar {
public:
    Avatar() = default;
    explicit Avatar(std::string avatarName) : name_(std::move(avatarName)) {}

    const std::string& name() const { return name_; }
    bool isHuman() const;
    bool isValid() const { return true; }
    // The transform name mapped to `bone`, empty when unmapped.
    const std::string& BoneName(HumanBodyBones bone) const;
    void SetBone(HumanBodyBones bone, std::string transformName);

    static std::shared_ptr<const Avatar> FromJson(std::string_view text, std::string& error,
                                                  std::vector<std::string>* warnings = nullptr);

private:
    std::string name_;
    std::array<std::string, kHumanBoneCount> bones_{};
};

}  // namespace engine
