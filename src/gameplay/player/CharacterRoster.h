#pragma once
// The character roster: one authored profile per selectable character, read from the text resource
// "characters/Characters" (assets/resources/characters/Characters.json). A scene builds each character's body
// from its profile and fills HeroController::Characters from the roster, in order (the stored selection
// indexes it).
//
//   {"characters": [{"name": "Raptor", "kind": "dinosaur", "animcontroller": "animation/PlayerAnimator",
//                    "body": {"shape": "box", "height": 1.1, "width": 0.45, "length": 1.6, "legs": 2,
//                             "color": [0.35, 0.6, 0.25, 1]},
//                    "CameraDistance": 4, "CameraHeight": 1.5, "scaleIncreasePerMeat": 0.1,
//                    "defaultscale": 0.8, "maxScale": 1.6, "minCameraDistance": 4, "maxCameraDistance": 7,
//                    "minCameraHeight": 1.5, "maxCameraHeight": 2.8}]}
//
// Sizes in metres, body shape "capsule" or "box", legs 2 or 4 (four legs add the extra foot pair). Reading
// never throws: malformed text, a missing resource or an empty list gives the built-in roster (one human)
// with a logged error; values that make no sense (not positive, a maximum scale below the default, unknown
// shape or leg count) are mended with a warning naming the character.

#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonFields.h"

namespace MetroSandbox {

struct CharacterBody {
    std::string shape = "capsule";
    float height = 1.8f;
    float width = 0.5f;
    float length = 0.35f;
    int legs = 2;
    std::vector<float> color{0.8f, 0.8f, 0.8f, 1.0f};
};
RUZO_JSON_FIELDS(CharacterBody, shape, height, width, length, legs, color)

struct CharacterProfile {
    std::string name = "Character";
    std::string kind = "human";
    std::string animcontroller = "animation/PlayerAnimator";
    CharacterBody body;
    float CameraDistance = 4.0f;
    float CameraHeight = 1.5f;
    float scaleIncreasePerMeat = 0.1f;
    float defaultscale = 1.0f;
    float maxScale = 2.0f;
    float minCameraDistance = 4.0f;
    float maxCameraDistance = 8.0f;
    float minCameraHeight = 1.5f;
    float maxCameraHeight = 3.5f;
};
RUZO_JSON_FIELDS(CharacterProfile, name, kind, animcontroller, body, CameraDistance, CameraHeight,
                 scaleIncreasePerMeat, defaultscale, maxScale, minCameraDistance, maxCameraDistance,
                 minCameraHeight, maxCameraHeight)

struct CharacterRoster {
    static constexpr std::string_view kResourceName = "characters/Characters";

    std::vector<CharacterProfile> characters;

    // Parses a roster document; see the rules above. `context` names the document in log lines.
    static CharacterRoster FromJson(std::string_view text, std::string_view context = "Characters");
    // Reads the roster resource (the built-in roster when it is missing).
    static CharacterRoster Load();
    // One human with the record defaults.
    static CharacterRoster BuiltIn();
};
RUZO_JSON_FIELDS(CharacterRoster, characters)

}  // namespace MetroSandbox
