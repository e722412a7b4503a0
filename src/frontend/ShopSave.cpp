/*
 * Reads and writes the unlock flags of a chosen set of characters. Save touches only numbers
 * present in the record's maps, so flags of characters not asked for at Load stay as they are.
 */
#include "frontend/ShopSave.h"

#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {
// Only exactly 1 counts as set. A stored 2 reads as false, and Save leaves it at 2 while the
// record also says false.
bool Flag(const std::string& key) {
    return PlayerPrefs::GetInt(key, 0) == 1;
}
}  // namespace

std::string ShopSave::CharacterKey(int number) {
    return "CharacterUnlocked_" + std::to_string(number);
}

std::string ShopSave::WeaponKey(int number) {
    return "WeaponUnlocked_" + std::to_string(number);
}

ShopSave ShopSave::Load(const std::vector<int>& characterNumbers) {
    ShopSave save;
    for (int n : characterNumbers) {
        save.characterUnlocked[n] = Flag(CharacterKey(n));
        save.weaponUnlocked[n] = Flag(WeaponKey(n));
    }
    return save;
}

bool ShopSave::IsUnlocked(int number) const {
    // find() is used because indexing the map would insert a missing number, which a const method
    // cannot do.
    auto it = characterUnlocked.find(number);
    return it != characterUnlocked.end() && it->second;
}

bool ShopSave::Save() const {
    for (const auto& [n, unlocked] : characterUnlocked) {
        const std::string key = CharacterKey(n);
        if (unlocked != Flag(key)) PlayerPrefs::SetInt(key, unlocked ? 1 : 0);
    }
    for (const auto& [n, unlocked] : weaponUnlocked) {
        const std::string key = WeaponKey(n);
        if (unlocked != Flag(key)) PlayerPrefs::SetInt(key, unlocked ? 1 : 0);
    }
    return PlayerPrefs::Save();
}
