#pragma once
// MainMenuManager: the main menu scene's hub: the cash balance, the player profile (name and avatar), the
// settings and daily-reward panels, the three outside links, and the character showcase with its shop
// (unlock by cash or by a rewarded video). One per scene, published as `Instance` on creation (the first
// live instance wins); it lives in the menu scene only.
//
// On its first frame it: sets the time scale to 1 (unless the SDK's no-internet dialog is up and has slowed
// it) and frees the cursor; opens the SDK facade or shows the
// menu banner (MenuSdk); makes the first character permanently available; loads the saved profile; limits
// the name to 15 characters; starts the menu music at the volume the player chose (kept across sessions:
// the menu never overwrites the stored volumes); opens the daily-reward panel (it opens on every visit);
// shows the cash; refreshes the showcase and shows the stored selection; stores "Mode" = 0.
//
// Stored state goes through PlayerSave (cash, selection), MenuSave (name, avatar, the one-time profile
// panel, mode) and ShopSave (unlock flags). Stored indices are checked against the menu's own lists: an
// avatar or a selection outside them falls back to 0 with a warning. Ad requests go through MenuSdk and never
// block the menu: a video that fails or is skipped grants nothing. Every reference may be empty; an operation
// skips what is missing. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "frontend/CharacterSelection.h"
#include "frontend/MenuSprite.h"

namespace engine {
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

class CurvedVerticalScroll2D;

class MainMenuManager : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static engine::Ref<MainMenuManager> Instance;
    static constexpr int kNameLimit = 15;
    static constexpr const char* kDefaultName = "TREX";

    // Profile, cash, panels, links, sounds.
    std::vector<MenuSprite> ProfileImage;
    engine::Ref<engine::Text> CashTxt;
    engine::Ref<engine::GameObject> DailyRewardPanel;
    engine::Ref<engine::GameObject> SettingPanel;
    engine::Ref<engine::GameObject> ProfilePanel;
    engine::Ref<engine::Text> ProfileName;
    engine::Ref<engine::InputField> NameInput;
    engine::Ref<engine::Image> ProfilePic;
    engine::Ref<engine::Image> ProfilePanelPic;
    engine::Ref<engine::RectTransform> profilerect;
    std::string RateUsLink;
    std::string MoreGamesLink;
    std::string PrivacyLink;
    Clip BG;
    Clip ButtonClickSFX;
    Clip UnlockSFX;  // played when a character is unlocked (may be empty)
    int currentSpriteIndex = 0;
    int currentcharacterIndex = 0;

    // The character showcase.
    std::vector<CharacterSelection> Characters;
    engine::Ref<engine::GameObject> SelectCharacterBtn;
    engine::Ref<engine::GameObject> UnlockCharacterBtn;
    engine::Ref<engine::GameObject> RewardCharacterBtn;
    engine::Ref<engine::GameObject> Price;
    engine::Ref<engine::Text> pricetext;
    engine::Ref<engine::GameObject> UnlockedCharacterPanel;
    engine::Ref<engine::GameObject> NotEnoughCashPanel;
    engine::Ref<engine::Image> HealthValue;
    engine::Ref<engine::Image> AttackValue;
    engine::Ref<engine::Image> SpeedValue;
    engine::Ref<engine::Text> characterNameText;        // the shown character's name (may be empty)
    engine::Ref<engine::Text> unlockedText;             // the success panel's line (may be empty)
    engine::Ref<CurvedVerticalScroll2D> characterList;  // snapped to the shown character (may be empty)

    void Awake() override;
    void Start() override;

    // The click sound, through MusicManager (when both exist). Every handler starts with it.
    void ButtonClick();
    // "GameCash" += value (saturating), saved at once, and shown.
    void UpdateCash(int value);
    // A rewarded video (placement Menu, "Cash_RV"); once it completes, UpdateCash(value).
    void CashByAd(int value);
    void OpenDaiyReward();
    // Hides the daily-reward panel; the first time ever ("OnceProfile" 0) the profile panel opens by itself.
    void CloseDailyReward();
    void OpenSetting();
    void CloseSetting();
    void RateUs();
    void MoreGames();
    void PrivacyPolicy();
    void ProfilePanelOpen();
    // Shows avatar `index` on both pictures; nothing is stored yet (an index outside the list is ignored).
    void ProfileIconClick(int index);
    // Stores the trimmed name (empty: "TREX") and the avatar, shows the name, hides the panel.
    void ProfileSave();
    // Discards the edits and hides the panel.
    void OnProfileCross();
    void LoadSavedData();

    // The showcase and its shop.
    // Refreshes every record's isUnlocked from the store; the first record is always unlocked (and stored).
    void LoadItems();
    // Shows the record at list position `index` (ignored outside the list).
    void SelectCharacter(int index);
    // Stores the shown character as "SelectedCharacter" (only an unlocked one).
    void ConfirmSelection();
    // Buys the shown character with cash: not enough cash shows NotEnoughCashPanel; an unlocked one costs
    // nothing and nothing happens.
    void UnlockCharacter();
    // Unlocks the shown character for a rewarded video (placement Menu, "Character_RV"). No offer for a
    // character that is already unlocked.
    void UnlockCharacterByAD();
    // Unlocks the record at list position `index` at no cost and shows UnlockedCharacterPanel.
    void UnlockCharacterByIndex(int index);
    void CloseUnlockedPanel();
    void CloseNotEnoughCashPanel();

    // Cash as shown (the store's value).
    static int Cash();

private:
    void ShowSprite(engine::Image* image, int index) const;
    void MarkUnlocked(int listIndex);
    static void ShowCardState(const CharacterSelection& c);
    void ShowUnlockedPanel(int listIndex);
    bool ValidCharacter(int index) const { return index >= 0 && index < static_cast<int>(Characters.size()); }
};
