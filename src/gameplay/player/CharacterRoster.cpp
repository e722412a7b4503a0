/*
 * Loads the character list from a JSON resource and repairs implausible values, so that callers
 * get a roster with at least one character. Load reads the text and passes it to FromJson, which
 * parses it and mends the profiles one by one. A missing resource, a parse failure or an empty
 * list leads to the built-in roster instead, with an error logged.
 */
#include "gameplay/player/CharacterRoster.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log/Debug.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/Resources.h"

namespace MetroSandbox {

namespace {

// A size that must be positive and finite; anything else becomes `fallback`.
void MendPositive(float& value, float fallback, const std::string& who, const char* field) {
    // The finite test also catches NaN and infinity, which a plain comparison with zero would not
    // fully exclude.
    if (std::isfinite(value) && value > 0.0f) return;
    engine::Debug::LogWarning(
        fmt::format("Characters: {} has {} = {}; using {}", who, field, value, fallback));
    value = fallback;
}

// Order matters: later fields fall back on earlier ones that have already been mended.
void Mend(CharacterProfile& c) {
    const CharacterProfile defaults;
    const std::string who = "'" + c.name + "'";
    MendPositive(c.body.height, defaults.body.height, who, "body.height");
    MendPositive(c.body.width, defaults.body.width, who, "body.width");
    MendPositive(c.body.length, defaults.body.length, who, "body.length");
    if (c.body.shape != "capsule" && c.body.shape != "box") {
        engine::Debug::LogWarning(
            fmt::format("Characters: {} has body shape \"{}\"; using a capsule", who, c.body.shape));
        c.body.shape = "capsule";
    }
    if (c.body.legs != 2 && c.body.legs != 4) {
        engine::Debug::LogWarning(fmt::format("Characters: {} has {} legs; using 2", who, c.body.legs));
        c.body.legs = 2;
    }
    if (c.body.color.size() < 3) c.body.color = defaults.body.color;
    // A colour of three numbers gains an alpha of 1; one with fewer than three has just been
    // replaced by the default.
    if (c.body.color.size() < 4) c.body.color.push_back(1.0f);
    MendPositive(c.CameraDistance, defaults.CameraDistance, who, "CameraDistance");
    MendPositive(c.defaultscale, defaults.defaultscale, who, "defaultscale");
    // With a CameraDistance of 6, a minimum of -1 and a maximum of 0 both become 6.
    MendPositive(c.minCameraDistance, c.CameraDistance, who, "minCameraDistance");
    MendPositive(c.maxCameraDistance, c.minCameraDistance, who, "maxCameraDistance");
    if (!std::isfinite(c.CameraHeight)) c.CameraHeight = defaults.CameraHeight;
    if (!std::isfinite(c.minCameraHeight)) c.minCameraHeight = c.CameraHeight;
    if (!std::isfinite(c.maxCameraHeight)) c.maxCameraHeight = c.minCameraHeight;
    if (!std::isfinite(c.scaleIncreasePerMeat) || c.scaleIncreasePerMeat < 0.0f) {
        engine::Debug::LogWarning(
            fmt::format("Characters: {} has a growth step of {}; using 0", who, c.scaleIncreasePerMeat));
        c.scaleIncreasePerMeat = 0.0f;
    }
    // Compared with the mended defaultscale: a start of 1.2 and a maximum of 1.0 give a maximum of
    // 1.2, so growth never means shrinking.
    if (!std::isfinite(c.maxScale) || c.maxScale < c.defaultscale) {
        engine::Debug::LogWarning(
            fmt::format("Characters: {} has maxScale {} below its defaultscale {}; it does not grow", who,
                        c.maxScale, c.defaultscale));
        c.maxScale = c.defaultscale;
    }
}

}  // namespace

CharacterRoster CharacterRoster::BuiltIn() {
    CharacterRoster roster;
    CharacterProfile human;
    human.name = "Hero";
    // Equal scales leave the built-in character no room to grow.
    human.maxScale = human.defaultscale;
    roster.characters.push_back(human);
    return roster;
}

CharacterRoster CharacterRoster::FromJson(std::string_view text, std::string_view context) {
    CharacterRoster roster;
    std::string error;
    // On failure the partly filled roster is discarded whole. An empty error text means that
    // parsing worked but the list held nobody.
    if (!engine::JsonUtility::FromJsonOverwrite(text, roster, &error, context) || roster.characters.empty()) {
        engine::Debug::LogError(fmt::format("{}: no usable characters ({}); using the built-in roster",
                                            context, error.empty() ? "the list is empty" : error));
        return BuiltIn();
    }
    for (CharacterProfile& c : roster.characters) Mend(c);
    return roster;
}

CharacterRoster CharacterRoster::Load() {
    auto text = engine::Resources::LoadText(kResourceName);
    if (!text) {
        engine::Debug::LogError(
            "Characters: the resource \"characters/Characters\" is missing; using the built-in roster");
        return BuiltIn();
    }
    return FromJson(*text);
}

}  // namespace MetroSandbox
