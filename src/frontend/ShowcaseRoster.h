#pragma once
// ShowcaseRoster: what the menus show of each character of the roster, the text resource
// "characters/Characters" that the gameplay reads whole (CharacterRoster): its name and its body's shape
// ("capsule" or "box"), size in metres, leg count and colour, in roster order (the list position is the
// character number). Unknown keys (the growth and camera values) are ignored.
//
// Reading never throws and never gives an empty list: a missing or unreadable resource, or one without
// characters, gives one human "Hero" with a warning; sizes that are not positive, an unknown shape or leg
// count and a colour of fewer than three parts take the defaults. Main thread.

#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonFields.h"

struct ShowcaseRoster {
    struct Body {
        std::string shape = "capsule";
        float height = 1.8f;
        float width = 0.5f;
        float length = 0.35f;
        int legs = 2;
        std::vector<float> color{0.8f, 0.8f, 0.8f, 1.0f};
        RUZO_JSON_FIELDS_IN_CLASS(Body, shape, height, width, length, legs, color)
    };
    struct Character {
        std::string name = "Character";
        Body body;
        RUZO_JSON_FIELDS_IN_CLASS(Character, name, body)
    };

    static constexpr std::string_view kResourceName = "characters/Characters";

    std::vector<Character> characters;
    RUZO_JSON_FIELDS_IN_CLASS(ShowcaseRoster, characters)

    static ShowcaseRoster FromJson(std::string_view text, std::string_view context = "Characters");
    static ShowcaseRoster Load();
};
