#pragma once
// ShopSave: the character shop's unlock flags in the preference store as one plain record, and the only
// code that names their keys. The main menu's showcase and the gameplay inventory share it.
//
// Keys, for each character number n asked for at Load (a missing key reads as false):
//   "CharacterUnlocked_<n>"  int  characterUnlocked[n]: 1 = unlocked for good, anything else = locked
//   "WeaponUnlocked_<n>"     int  weaponUnlocked[n]: 1 = the character's weapons are available
//
// Load reads the flags of the numbers asked for; Save writes back only the flags that differ from the store
// (1 or 0), so an absent flag that stays false is never written, and then saves the store. Main thread.

#include <map>
#include <string>
#include <vector>

struct ShopSave {
    std::map<int, bool> characterUnlocked;
    std::map<int, bool> weaponUnlocked;

    bool operator==(const ShopSave&) const = default;

    static ShopSave Load(const std::vector<int>& characterNumbers);
    // False when the store could not be written (it logs that and keeps the changes for its next save).
    bool Save() const;

    // Unlocked according to this record (false for a number it does not hold).
    bool IsUnlocked(int number) const;

    static std::string CharacterKey(int number);  // "CharacterUnlocked_3"
    static std::string WeaponKey(int number);     // "WeaponUnlocked_3"
};
