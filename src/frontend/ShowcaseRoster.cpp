/*
 * Supplies the characters for the menu showcase from JSON text, and makes sure there is at least
 * one to show. Load fetches the text and FromJson parses it, then repairs each body; a missing
 * resource, a parse error or an empty list leads to the single default hero.
 */
#include "frontend/ShowcaseRoster.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/log/Debug.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/Resources.h"

namespace {

ShowcaseRoster OneHero() {
    ShowcaseRoster roster;
    ShowcaseRoster::Character hero;
    hero.name = "Hero";
    roster.characters.push_back(hero);
    return roster;
}

void Mend(ShowcaseRoster::Body& b) {
    const ShowcaseRoster::Body defaults;
    auto positive = [](float& v, float fallback) {
        // Written as a negated test so that NaN and infinity fall back as well as zero and
        // negative sizes.
        if (!(std::isfinite(v) && v > 0.0f)) v = fallback;
    };
    positive(b.height, defaults.height);
    positive(b.width, defaults.width);
    positive(b.length, defaults.length);
    if (b.shape != "capsule" && b.shape != "box") b.shape = defaults.shape;
    if (b.legs != 2 && b.legs != 4) b.legs = defaults.legs;
    // Fewer than three components cannot form a colour, so the default replaces them; three get an
    // alpha of 1 next, making {0.2, 0.4, 0.6} into {0.2, 0.4, 0.6, 1}.
    if (b.color.size() < 3) b.color = defaults.color;
    if (b.color.size() < 4) b.color.push_back(1.0f);
}

}  // namespace

ShowcaseRoster ShowcaseRoster::FromJson(std::string_view text, std::string_view context) {
    ShowcaseRoster roster;
    std::string error;
    if (!engine::JsonUtility::FromJsonOverwrite(text, roster, &error, context) || roster.characters.empty()) {
        engine::Debug::LogWarning(
            fmt::format("MainMenu: {} has no usable characters ({}); the menu shows one hero", context,
                        error.empty() ? "the list is empty" : error));
        // Whatever a failed parse left in `roster` is dropped here.
        return OneHero();
    }
    for (Character& c : roster.characters) Mend(c.body);
    return roster;
}

ShowcaseRoster ShowcaseRoster::Load() {
    auto text = engine::Resources::LoadText(kResourceName);
    if (!text) {
        engine::Debug::LogWarning(
            "MainMenu: the roster \"characters/Characters\" is missing; the menu shows one hero");
        return OneHero();
    }
    return FromJson(*text);
}
