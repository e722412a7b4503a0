#pragma once
// PlayerSave: the player's progress in the preference store as one plain record, and the only code that
// names its keys. The gameplay kit (cash, keys, weapons, the saved location, the character selection and
// growth) and the menus (cash shown, spent and earned, the selection, "continue") read and change it
// through Load and Save. It lives in the front-end library because both the menus and the gameplay kit
// link it.
//
// Keys and how the record holds them (a missing key reads as the default shown):
//   "GameCash"                          int    GameCash, 0
//   "Keys"                              string Keys: collected key ids in decimal joined by "_", as stored
//   "LastLocation"                      string LastLocation: "x_y_z"; absent until a location was saved
//   "BaseballBat", "Pistol1".."Pistol6" int    weaponOwned[i] (kWeaponKeys order): nonzero once picked up
//   weapon name + "AmmoAmount"          int    ammoAmount[i] (kWeaponKeys order, e.g. "Pistol3AmmoAmount"):
//                                              spare rounds, 0
//   "SelectedCharacter"                 int    SelectedCharacter, 0 (not checked against any roster here)
//   "FirstSession"                      int    FirstSession; absent before the first start
//   "Char_<i>_Scale", "Char_<i>_SliderValue", "Char_<i>_CamDist", "Char_<i>_CamHeight"   float
//                                              characters[i]; each absent until that character was saved
//
// Load reads every key at once (the per-character ones for the number of characters asked for) and never
// judges a value: stored text and numbers come back as they are, and the user of a value decides what is
// usable. Save writes back only the values that differ from the store, then saves the store: a value that is
// unchanged (even one stored with a foreign type) is left exactly as it was, and an absent one is never
// written. So Load, change, Save is the way to change one value without touching the others. Main thread.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct PlayerSave {
    static constexpr const char* kGameCash = "GameCash";
    static constexpr const char* kKeys = "Keys";
    static constexpr const char* kLastLocation = "LastLocation";
    static constexpr const char* kSelectedCharacter = "SelectedCharacter";
    static constexpr const char* kFirstSession = "FirstSession";
    // Weapon ownership keys, in the order of the weapon enumeration: the bat, then pistols 1 to 6.
    static constexpr std::array<const char*, 7> kWeaponKeys = {"BaseballBat", "Pistol1", "Pistol2", "Pistol3",
                                                               "Pistol4",     "Pistol5", "Pistol6"};

    // One character's saved size and camera.
    struct CharacterSave {
        std::optional<float> Scale;
        std::optional<float> SliderValue;
        std::optional<float> CamDist;
        std::optional<float> CamHeight;
        bool operator==(const CharacterSave&) const = default;
    };

    int GameCash = 0;
    std::string Keys;
    std::optional<std::string> LastLocation;
    std::array<bool, kWeaponKeys.size()> weaponOwned{};
    std::array<int, kWeaponKeys.size()> ammoAmount{};
    int SelectedCharacter = 0;
    std::optional<int> FirstSession;
    std::vector<CharacterSave> characters;  // one entry per character asked for at Load

    bool operator==(const PlayerSave&) const = default;

    // The record as stored, with `characterCount` character entries.
    static PlayerSave Load(std::size_t characterCount = 0);
    // Writes the values that differ from the store and saves it; false when the store could not be written
    // (the store logs it and keeps the changes pending for its next save).
    bool Save() const;

    // Weapon `slot` (kWeaponKeys order) + "AmmoAmount", e.g. AmmoKey(3) = "Pistol3AmmoAmount".
    static std::string AmmoKey(std::size_t slot);
    // "Char_<index>_<what>", e.g. CharacterKey(2, "Scale") = "Char_2_Scale".
    static std::string CharacterKey(std::size_t index, const char* what);
};
