#pragma once
// A set of skeleton clips (PoseClip) for one kind of body, with aliases that let states of different
// animators play the same clip ("Hit1" and "Attack1" can both be a swing). Find() resolves a state's or
// motion's name: an alias first, then a clip of that name. Shared and immutable once loaded.
//
// Assets are JSON files in the assets' "animation" folder (beside the text resources), one per body kind:
//   {"name": "Humanoid",
//    "clips": [{"name": "Walk", "loop": true,
//               "bones": {"LeftUpperLeg": [[0, 28, 0, 0], [0.5, -22, 0, 0], [1, 28, 0, 0]],
//                         "RightUpperLeg": {"copy": "LeftUpperLeg", "phase": 0.5},
//                         "RightUpperArm": {"copy": "LeftUpperArm", "phase": 0.5, "mirror": true}},
//               "root": [[0, 0, 0, 0], [0.25, 0, 0.04, 0], [0.5, 0, 0, 0], [0.75, 0, 0.04, 0], [1, 0, 0,
//               0]]}],
//    "aliases": {"Attack1": "Hit1"}}
// A key is [normalised time, x, y, z] (Euler degrees for bones, metres for the root). A copied track
// takes another track of the same clip (named before or after it), shifted by `phase` (normalised) and,
// with `mirror`, reflected to the other side of the body (Y and Z angles negated). Bad entries are skipped
// with a warning; malformed text gives nullptr and an error.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/PoseClip.h"

namespace engine {

class PoseClipLibrary {
public:
    const std::string& name() const { return name_; }
    const std::vector<PoseClip>& clips() const { return clips_; }
    // The clip a state or motion named `stateName` plays; nullptr when none.
    const PoseClip* Find(std::string_view stateName) const;

    static std::shared_ptr<const PoseClipLibrary> FromJson(std::string_view text, std::string& error,
                                                           std::vector<std::string>* warnings = nullptr);
    // The library in <assets>/animation/<name>.json, read once and then shared; nullptr (with an error in
    // the engine log) when it is missing or malformed. Warnings about skipped entries go to the log too.
    static std::shared_ptr<const PoseClipLibrary> Load(std::string_view name);
    // The assets' animation folder: beside the text resources' folder (Resources::Root()).
    static std::filesystem::path Folder();

private:
    std::string name_;
    std::vector<PoseClip> clips_;
    std::map<std::string, std::string, std::less<>> aliases_;
};

}  // namespace engine
