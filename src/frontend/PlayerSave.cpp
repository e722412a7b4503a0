/*
 * Converts between the preference store and the PlayerSave record. Load fills a record through
 * small readers that keep "absent" apart from a real value where the field is optional. Save calls
 * Load again for a fresh picture of the store and compares field by field, so both sides of each
 * comparison went through the same readers and defaults. A change another user of the store made
 * to a field after this record was loaded therefore counts as a difference, and the record's value
 * replaces it; keep the time between Load and Save short.
 */
#include "frontend/PlayerSave.h"

#include <cmath>

#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

// A float that is absent or stored with another type reads as nullopt: its user takes its own default.
std::optional<float> OptionalFloat(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    const float a = PlayerPrefs::GetFloat(key, 0.0f);
    const float b = PlayerPrefs::GetFloat(key, 1.0f);
    // A stored 0 reads as 0 both times and is kept, while a foreign type reads as 0 and then 1 and
    // is dropped. A stored NaN also differs from itself, so it needs the second test to get
    // through.
    if (a != b && !std::isnan(a)) return std::nullopt;  // each default came back: another type
    return a;
}

// An int or a string that is present reads as the store gives it (a foreign type as the default), so its
// user sees a present but unusable value, as the store would show it.
std::optional<int> OptionalInt(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    return PlayerPrefs::GetInt(key, 0);
}

std::optional<std::string> OptionalString(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    return PlayerPrefs::GetString(key, "");
}

// Float values compare as stored bits would: two NaNs are the same stored value.
bool SameFloat(const std::optional<float>& a, const std::optional<float>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    // Without the NaN case a stored NaN would look changed and be written again at each Save.
    return *a == *b || (std::isnan(*a) && std::isnan(*b));
}

void WriteFloat(const std::string& key, const std::optional<float>& value,
                const std::optional<float>& stored) {
    // An empty value neither writes nor erases, so resetting a field does not remove its key. A
    // foreign-typed entry reads as empty in `stored`, so a real value here replaces it.
    if (value && !SameFloat(value, stored)) PlayerPrefs::SetFloat(key, *value);
}

}  // namespace

std::string PlayerSave::AmmoKey(std::size_t slot) {
    // A slot past the end gives plain "AmmoAmount", without a weapon name.
    return std::string(slot < kWeaponKeys.size() ? kWeaponKeys[slot] : "") + "AmmoAmount";
}

std::string PlayerSave::CharacterKey(std::size_t index, const char* what) {
    return "Char_" + std::to_string(index) + "_" + what;
}

PlayerSave PlayerSave::Load(std::size_t characterCount) {
    PlayerSave save;
    save.GameCash = PlayerPrefs::GetInt(kGameCash, 0);
    save.Keys = PlayerPrefs::GetString(kKeys, "");
    save.LastLocation = OptionalString(kLastLocation);
    for (std::size_t i = 0; i < kWeaponKeys.size(); ++i)
        save.weaponOwned[i] = PlayerPrefs::GetInt(kWeaponKeys[i], 0) != 0;
    for (std::size_t i = 0; i < kWeaponKeys.size(); ++i)
        save.ammoAmount[i] = PlayerPrefs::GetInt(AmmoKey(i), 0);
    save.SelectedCharacter = PlayerPrefs::GetInt(kSelectedCharacter, 0);
    save.FirstSession = OptionalInt(kFirstSession);
    // Entries start with all four values empty; a count of 0 skips the character keys altogether.
    save.characters.resize(characterCount);
    for (std::size_t i = 0; i < characterCount; ++i) {
        CharacterSave& c = save.characters[i];
        c.Scale = OptionalFloat(CharacterKey(i, "Scale"));
        c.SliderValue = OptionalFloat(CharacterKey(i, "SliderValue"));
        c.CamDist = OptionalFloat(CharacterKey(i, "CamDist"));
        c.CamHeight = OptionalFloat(CharacterKey(i, "CamHeight"));
    }
    return save;
}

bool PlayerSave::Save() const {
    // Loading as many characters as this record holds keeps stored.characters[i] in range in the
    // loop below.
    const PlayerSave stored = Load(characters.size());
    if (GameCash != stored.GameCash) PlayerPrefs::SetInt(kGameCash, GameCash);
    if (Keys != stored.Keys) PlayerPrefs::SetString(kKeys, Keys);
    if (LastLocation && LastLocation != stored.LastLocation)
        PlayerPrefs::SetString(kLastLocation, *LastLocation);
    // Ownership is compared as a bool, so a stored 2 counts as owned and stays 2 unless the weapon
    // is given up.
    for (std::size_t i = 0; i < kWeaponKeys.size(); ++i)
        if (weaponOwned[i] != stored.weaponOwned[i])
            PlayerPrefs::SetInt(kWeaponKeys[i], weaponOwned[i] ? 1 : 0);
    for (std::size_t i = 0; i < kWeaponKeys.size(); ++i)
        if (ammoAmount[i] != stored.ammoAmount[i]) PlayerPrefs::SetInt(AmmoKey(i), ammoAmount[i]);
    if (SelectedCharacter != stored.SelectedCharacter)
        PlayerPrefs::SetInt(kSelectedCharacter, SelectedCharacter);
    if (FirstSession && FirstSession != stored.FirstSession)
        PlayerPrefs::SetInt(kFirstSession, *FirstSession);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const CharacterSave& c = characters[i];
        const CharacterSave& s = stored.characters[i];
        WriteFloat(CharacterKey(i, "Scale"), c.Scale, s.Scale);
        WriteFloat(CharacterKey(i, "SliderValue"), c.SliderValue, s.SliderValue);
        WriteFloat(CharacterKey(i, "CamDist"), c.CamDist, s.CamDist);
        WriteFloat(CharacterKey(i, "CamHeight"), c.CamHeight, s.CamHeight);
    }
    // The store is saved even when no value differed, which also gives changes still pending from
    // a failed save another try.
    return PlayerPrefs::Save();
}
