/*
 * Copies the menu's preference keys into a record and writes back the fields that differ from a
 * fresh Load.
 */
#include "frontend/MenuSave.h"

#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

MenuSave MenuSave::Load() {
    MenuSave save;
    if (PlayerPrefs::HasKey(kName)) save.Name = PlayerPrefs::GetString(kName, "");
    if (PlayerPrefs::HasKey(kProfile)) save.Profile = PlayerPrefs::GetInt(kProfile, 0);
    save.OnceProfile = PlayerPrefs::GetInt(kOnceProfile, 0);
    if (PlayerPrefs::HasKey(kMode)) save.Mode = PlayerPrefs::GetInt(kMode, 0);
    return save;
}

bool MenuSave::Save() const {
    const MenuSave stored = Load();
    // An empty optional differs from any held value, so a Profile of 0 is still written when its
    // key is missing.
    if (Name && Name != stored.Name) PlayerPrefs::SetString(kName, *Name);
    if (Profile && Profile != stored.Profile) PlayerPrefs::SetInt(kProfile, *Profile);
    if (OnceProfile != stored.OnceProfile) PlayerPrefs::SetInt(kOnceProfile, OnceProfile);
    if (Mode && Mode != stored.Mode) PlayerPrefs::SetInt(kMode, *Mode);
    return PlayerPrefs::Save();
}
