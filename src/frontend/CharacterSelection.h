#pragma once
// CharacterSelection: one character of the main menu's showcase. `Index` is the character number of the
// preference keys ("CharacterUnlocked_" + Index); the record's list position is the number stored as
// "SelectedCharacter". The menu's content keeps the two equal, and the first record is character 0, so that
// one number names one character in the menu, the gameplay inventory and the player controller. Plain data.

#include <string>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

struct CharacterSelection {
    int Index = 0;
    int Price = 0;                                    // in game cash
    engine::Ref<engine::GameObject> CharacterObject;  // the showcase model, shown only while selected
    float Health = 0.5f;                              // stat bar fills, 0..1
    float Attack = 0.5f;
    float Speed = 0.5f;
    bool isUnlocked = false;              // runtime copy of the stored flag
    std::string name;                     // shown above the stats
    engine::Ref<engine::Text> stateText;  // the list card's "OWNED" or price line (may be empty)
};
