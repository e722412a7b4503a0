#pragma once
// MenuSave: the main menu's own keys in the preference store as one plain record, and the only code that
// names them. The player's progress (cash, the selected character) is PlayerSave's; the shop's unlock flags
// are ShopSave's; the daily calendar's keys are DailyRewardSave's.
//
// Keys (a missing key reads as the default shown):
//   "Name"         string  Name: the player's name; absent until a profile was saved (the HUD reads it too)
//   "Profile"      int     Profile: the avatar index; absent until a profile was saved (the HUD reads it too)
//   "OnceProfile"  int     OnceProfile, 0: 1 once the profile panel opened by itself
//   "Mode"         int     Mode: the game mode, set to 0 whenever the menu starts; absent before that
//
// Load reads every key and never judges a value (the menu checks "Profile" against its own avatar list);
// Save writes back only what differs from the store, never writes an absent value, and saves the store.
// Main thread.

#include <optional>
#include <string>

struct MenuSave {
    static constexpr const char* kName = "Name";
    static constexpr const char* kProfile = "Profile";
    static constexpr const char* kOnceProfile = "OnceProfile";
    static constexpr const char* kMode = "Mode";

    std::optional<std::string> Name;
    std::optional<int> Profile;
    int OnceProfile = 0;
    std::optional<int> Mode;

    bool operator==(const MenuSave&) const = default;

    static MenuSave Load();
    // False when the store could not be written (it logs that and keeps the changes for its next save).
    bool Save() const;
};
