/*
 * Drives the main menu: handlers typically change a stored record and then refresh the widgets
 * that show it. Start loads the unlock flags before it shows a character, because SelectCharacter
 * picks its buttons from isUnlocked. Buying with cash and watching a video both end in
 * MarkUnlocked, SelectCharacter and ShowUnlockedPanel. Character methods take positions in
 * Characters, while the unlock flags in ShopSave are keyed by each record's own Index. Video
 * callbacks run later and reach the menu through a Ref, because it may be gone by then.
 */
#include "frontend/MainMenuManager.h"

#include <climits>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/log/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/CurvedVerticalScroll2D.h"
#include "frontend/MenuJournal.h"
#include "frontend/MenuSave.h"
#include "frontend/MenuSdk.h"
#include "frontend/MusicManager.h"
#include "frontend/PlayerSave.h"
#include "frontend/ShopSave.h"
#include "frontend/UrlOpener.h"

// Empty until the first Awake, so code that uses it has to check it.
engine::Ref<MainMenuManager> MainMenuManager::Instance;

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

// Strips whitespace at both ends and keeps it inside: " Al Bo " gives "Al Bo", and a text of
// spaces alone gives an empty string.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Adds in long long, because int overflow is undefined, and then clamps: 2147483600 + 100 gives
// 2147483647 instead of a broken balance.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + static_cast<long long>(b);
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace

void MainMenuManager::Awake() {
    if (!Instance) Instance = this;
}

void MainMenuManager::Start() {
    // The menu runs at normal speed (gameplay may have paused), unless the SDK's no-internet dialog is up:
    // it slowed the game on purpose and gives the time back when it closes.
    if (!MenuSdk::Get().NoInternetDialogShown()) engine::Time::timeScale = 1.0f;
    // Gameplay may have locked the cursor; the menu is operated with it.
    engine::Cursor::lockState = engine::CursorLockMode::None;
    engine::Cursor::visible = true;

    MenuSdk::Get().OpenFacadeAndShowBanner();

    // Position 0 is the fallback selection, so it has to be owned before the showcase appears. Its
    // Index keys both a character flag and a weapon flag.
    if (!Characters.empty()) {
        const int first = Characters.front().Index;
        ShopSave shop = ShopSave::Load({first});
        shop.characterUnlocked[first] = true;
        shop.weaponUnlocked[first] = true;
        shop.Save();
        Characters.front().isUnlocked = true;
    }

    LoadSavedData();
    if (NameInput) NameInput->SetCharacterLimit(kNameLimit);

    if (MusicManager* player = MusicManager::Instance.get()) {
        // The stored volumes go in before the music starts, so it does not begin at another level.
        player->ApplyStoredVolumes();
        player->PlayMusic(BG, true);
    }

    // This is the button handler itself, so the click sound is also requested when the menu opens.
    OpenDaiyReward();
    if (CashTxt) CashTxt->text = std::to_string(Cash());

    LoadItems();
    int selected = PlayerSave::Load().SelectedCharacter;
    // SelectCharacter ignores a position outside the list, which would leave the showcase
    // unfilled. With 4 characters a stored 7 therefore shows character 0; the stored value stays
    // until ConfirmSelection replaces it.
    if (!ValidCharacter(selected)) {
        engine::Debug::LogWarning(
            fmt::format("MainMenuManager: the stored SelectedCharacter {} is not one of the {} characters; "
                        "showing character 0",
                        selected, Characters.size()));
        selected = 0;
    }
    SelectCharacter(selected);
    if (characterList) characterList->SnapToIndex(selected);

    MenuSave menu = MenuSave::Load();
    menu.Mode = 0;
    menu.Save();
}

void MainMenuManager::ButtonClick() {
    MusicManager* player = MusicManager::Instance.get();
    if (player && ButtonClickSFX) player->PlaySFX(ButtonClickSFX, 1.0f);
}

int MainMenuManager::Cash() {
    // Read from the store on each call; the menu keeps no balance of its own that could fall out
    // of step.
    return PlayerSave::Load().GameCash;
}

void MainMenuManager::UpdateCash(int value) {
    // Loaded afresh, so the change applies to the balance now in the store; a negative value is a
    // charge.
    PlayerSave save = PlayerSave::Load();
    save.GameCash = SaturatingAdd(save.GameCash, value);
    // Saved at once: cash paid by a video or a reward is never lost to a crash right after.
    save.Save();
    if (CashTxt) CashTxt->text = std::to_string(save.GameCash);
}

void MainMenuManager::CashByAd(int value) {
    ButtonClick();
    // The callback captures a Ref instead of a bare this, so it can tell whether the menu was
    // destroyed while the video played.
    engine::Ref<MainMenuManager> self(this);
    MenuSdk::Get().ShowRewardedVideo(Placeholders::Menu, "Cash_RV", [self, value] {
        if (MainMenuManager* m = self.get()) {
            m->UpdateCash(value);
            MenuJournal::Note(fmt::format("cash by video: +{}", value));
        } else {
            // The menu is gone (the video closed after a scene change): the cash is still the player's.
            PlayerSave save = PlayerSave::Load();
            save.GameCash = SaturatingAdd(save.GameCash, value);
            save.Save();
        }
    });
}

void MainMenuManager::OpenDaiyReward() {
    ButtonClick();
    Show(DailyRewardPanel, true);
}

void MainMenuManager::CloseDailyReward() {
    ButtonClick();
    Show(DailyRewardPanel, false);
    MenuSave menu = MenuSave::Load();
    // The flag is stored as soon as the panel has opened once, so later closings, in this session
    // or another, leave the profile panel shut.
    if (menu.OnceProfile == 0) {
        if (profilerect) profilerect->SetAnchoredPosition({0.0f, 0.0f});
        Show(ProfilePanel, true);
        menu.OnceProfile = 1;
        menu.Save();
    }
}

void MainMenuManager::OpenSetting() {
    ButtonClick();
    Show(SettingPanel, true);
}

void MainMenuManager::CloseSetting() {
    ButtonClick();
    Show(SettingPanel, false);
}

void MainMenuManager::RateUs() {
    ButtonClick();
    UrlOpener::Open(RateUsLink);
}

void MainMenuManager::MoreGames() {
    ButtonClick();
    UrlOpener::Open(MoreGamesLink);
}

void MainMenuManager::PrivacyPolicy() {
    ButtonClick();
    UrlOpener::Open(PrivacyLink);
}

void MainMenuManager::ProfilePanelOpen() {
    ButtonClick();
    Show(ProfilePanel, true);
    if (profilerect) profilerect->SetAnchoredPosition({0.0f, 0.0f});
}

void MainMenuManager::ShowSprite(engine::Image* image, int index) const {
    // A missing picture or an index outside the avatar list leaves the image as it was.
    if (image == nullptr || index < 0 || index >= static_cast<int>(ProfileImage.size())) return;
    const MenuSprite& sprite = ProfileImage[static_cast<std::size_t>(index)];
    image->sprite = sprite.name;
    image->color = sprite.color;
}

void MainMenuManager::ProfileIconClick(int index) {
    ButtonClick();
    if (index < 0 || index >= static_cast<int>(ProfileImage.size())) return;
    currentSpriteIndex = index;
    ShowSprite(ProfilePic.get(), index);
    ShowSprite(ProfilePanelPic.get(), index);
}

void MainMenuManager::ProfileSave() {
    ButtonClick();
    std::string playerName = Trim(NameInput ? NameInput->text() : std::string());
    // Checked after trimming, so a name made only of spaces also becomes the default.
    if (playerName.empty()) playerName = kDefaultName;
    MenuSave menu = MenuSave::Load();
    menu.Name = playerName;
    menu.Profile = currentSpriteIndex;
    menu.Save();
    if (ProfileName) ProfileName->text = playerName;
    // Puts the trimmed or default name back in the field, so it matches what was stored.
    if (NameInput) NameInput->SetTextWithoutNotify(playerName);
    Show(ProfilePanel, false);
    MenuJournal::Note(fmt::format("profile saved: \"{}\", avatar {}", playerName, currentSpriteIndex));
}

void MainMenuManager::OnProfileCross() {
    ButtonClick();
    LoadSavedData();
    Show(ProfilePanel, false);
}

// Used by Start and by the profile panel's cross. A name or avatar that was never stored leaves
// the current one in place. An avatar outside the list becomes 0 in memory only, so the warning
// comes back on each load until a profile is saved.
void MainMenuManager::LoadSavedData() {
    const MenuSave menu = MenuSave::Load();
    if (menu.Name) {
        if (NameInput) NameInput->SetTextWithoutNotify(*menu.Name);
        if (ProfileName) ProfileName->text = *menu.Name;
    }
    if (menu.Profile) {
        int index = *menu.Profile;
        if (index < 0 || index >= static_cast<int>(ProfileImage.size())) {
            engine::Debug::LogWarning(fmt::format(
                "MainMenuManager: the stored Profile {} is not one of the {} avatars; showing avatar 0",
                index, ProfileImage.size()));
            index = 0;
        }
        currentSpriteIndex = index;
    }
    // Runs even without a stored avatar, so both pictures show the current one, which is 0 at
    // first.
    ShowSprite(ProfilePic.get(), currentSpriteIndex);
    ShowSprite(ProfilePanelPic.get(), currentSpriteIndex);
}

void MainMenuManager::LoadItems() {
    std::vector<int> numbers;
    for (const CharacterSelection& c : Characters) numbers.push_back(c.Index);
    ShopSave shop = ShopSave::Load(numbers);
    // Set before the loop, so the first card reads as unlocked whatever the store held; the save
    // at the end makes it last.
    if (!Characters.empty()) {
        shop.characterUnlocked[Characters.front().Index] = true;
    }
    for (CharacterSelection& c : Characters) {
        c.isUnlocked = shop.IsUnlocked(c.Index);
        ShowCardState(c);
    }
    shop.Save();
}

void MainMenuManager::SelectCharacter(int index) {
    if (!ValidCharacter(index)) return;
    currentcharacterIndex = index;
    // Hiding them all first means the previously shown character needs no tracking and does not
    // stay visible beside the new one.
    for (CharacterSelection& c : Characters) Show(c.CharacterObject, false);
    const CharacterSelection& shown = Characters[static_cast<std::size_t>(index)];
    Show(shown.CharacterObject, true);
    if (HealthValue) HealthValue->SetFillAmount(shown.Health);
    if (AttackValue) AttackValue->SetFillAmount(shown.Attack);
    if (SpeedValue) SpeedValue->SetFillAmount(shown.Speed);
    if (characterNameText) characterNameText->text = shown.name;
    // The select button and the three buying widgets exclude each other, all decided by
    // isUnlocked, so this method has to run again after that flag changes for the shown character.
    Show(SelectCharacterBtn, shown.isUnlocked);
    Show(UnlockCharacterBtn, !shown.isUnlocked);
    Show(RewardCharacterBtn, !shown.isUnlocked);
    Show(Price, !shown.isUnlocked);
    if (!shown.isUnlocked && pricetext) pricetext->text = std::to_string(shown.Price);
}

void MainMenuManager::ConfirmSelection() {
    ButtonClick();
    if (!ValidCharacter(currentcharacterIndex)) return;
    if (!Characters[static_cast<std::size_t>(currentcharacterIndex)].isUnlocked) return;
    PlayerSave save = PlayerSave::Load();
    // Stores the list position, not the record's Index; Start checks it as a position too.
    save.SelectedCharacter = currentcharacterIndex;
    save.Save();
    MenuJournal::Note(fmt::format("selected character {}", currentcharacterIndex));
}

// The caller must have checked listIndex with ValidCharacter. The flag is stored under the
// record's Index: position 2 with Index 5 sets characterUnlocked[5]. Only the card is refreshed
// here, not the showcase.
void MainMenuManager::MarkUnlocked(int listIndex) {
    CharacterSelection& c = Characters[static_cast<std::size_t>(listIndex)];
    c.isUnlocked = true;
    ShopSave shop = ShopSave::Load({c.Index});
    shop.characterUnlocked[c.Index] = true;
    shop.Save();
    ShowCardState(c);
}

// A locked card priced 500 reads "$ 500"; a card without a text is skipped.
void MainMenuManager::ShowCardState(const CharacterSelection& c) {
    if (engine::Text* state = c.stateText.get())
        state->text = c.isUnlocked ? "OWNED" : "$ " + std::to_string(c.Price);
}

// Indexes the list unchecked as well, so it needs a valid position even when only the panel
// matters.
void MainMenuManager::ShowUnlockedPanel(int listIndex) {
    if (unlockedText)
        unlockedText->text = Characters[static_cast<std::size_t>(listIndex)].name + " unlocked!";
    Show(UnlockedCharacterPanel, true);
    MusicManager* player = MusicManager::Instance.get();
    if (player && UnlockSFX) player->PlaySFX(UnlockSFX, 1.0f);
}

void MainMenuManager::UnlockCharacter() {
    ButtonClick();
    if (!ValidCharacter(currentcharacterIndex)) return;
    const int index = currentcharacterIndex;
    const CharacterSelection& c = Characters[static_cast<std::size_t>(index)];
    if (c.isUnlocked) return;  // already owned: nothing to buy, nothing charged
    const int cash = Cash();
    // Having exactly the price is enough. With 500 cash, a price of 800 opens the panel and
    // charges nothing, while a price of 300 leaves 200.
    if (cash < c.Price) {
        Show(NotEnoughCashPanel, true);
        MenuJournal::Note(fmt::format("not enough cash for character {} ({} of {})", index, cash, c.Price));
        return;
    }
    UpdateCash(-c.Price);
    // Has to come before SelectCharacter, which would otherwise show the buying widgets again.
    MarkUnlocked(index);
    SelectCharacter(index);
    ShowUnlockedPanel(index);
    MenuSdk::Get().LogEvent("Character_Unlock_MainMenu_ByCash" + std::to_string(index));
    MenuJournal::Note(fmt::format("unlocked character {} for {} cash", index, c.Price));
}

void MainMenuManager::UnlockCharacterByAD() {
    ButtonClick();
    if (!ValidCharacter(currentcharacterIndex)) return;
    // The character the video is for: the completion unlocks this one even if another is shown by then.
    const int index = currentcharacterIndex;
    if (Characters[static_cast<std::size_t>(index)].isUnlocked) return;  // no video for an owned character
    MenuJournal::Note(fmt::format("video asked for character {}", index));
    engine::Ref<MainMenuManager> self(this);
    // The unlock waits for the callback. If the character was bought with cash in the meantime,
    // setting its flag again changes nothing.
    MenuSdk::Get().ShowRewardedVideo(Placeholders::Menu, "Character_RV", [self, index] {
        MainMenuManager* m = self.get();
        if (m == nullptr || !m->ValidCharacter(index)) return;
        m->MarkUnlocked(index);
        m->SelectCharacter(index);
        m->ShowUnlockedPanel(index);
        MenuSdk::Get().LogEvent("Character_Unlock_MainMenu_ByRV" + std::to_string(index));
        MenuJournal::Note(fmt::format("unlocked character {} by video", index));
    });
}

// Neither charges nor looks at isUnlocked, so a call for an owned character just shows the success
// panel again.
void MainMenuManager::UnlockCharacterByIndex(int index) {
    if (!ValidCharacter(index)) return;
    MarkUnlocked(index);
    // The showcase follows when it shows this character, so it never offers to buy one already owned.
    if (index == currentcharacterIndex) SelectCharacter(index);
    ShowUnlockedPanel(index);
    MenuJournal::Note(fmt::format("unlocked character {} (free)", index));
}

void MainMenuManager::CloseUnlockedPanel() {
    ButtonClick();
    Show(UnlockedCharacterPanel, false);
}

void MainMenuManager::CloseNotEnoughCashPanel() {
    ButtonClick();
    Show(NotEnoughCashPanel, false);
}
