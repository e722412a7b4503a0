// The main menu's hub and its character shop: what its start does, unlocking by cash and by rewarded video
// (and no offer for a character already owned), the profile, the cash video, and stored indices outside the
// menu's lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeMenuSdk.h"
#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/MainMenuManager.h"
#include "frontend/PlayerSave.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;

// One start of the main menu on whatever preferences are stored at that moment. Tests set
// preferences before building it, because the constructor already runs the first two frames.
class Menu {
public:
    Menu() {
        // The component is added before its fields are filled in. They are all set before the
        // first Step, so the menu's first frame finds them wired.
        menu = world.Create("Menu")->AddComponent<MainMenuManager>();
        auto shown = [this](const char* name, bool active) {
            engine::GameObject* o = world.Create(name);
            o->SetActive(active);
            return o;
        };
        menu->DailyRewardPanel = shown("Daily", false);
        menu->ProfilePanel = shown("Profile", false);
        menu->SettingPanel = shown("Settings", false);
        // The shop buttons and the price start visible and the panels start hidden. A test that
        // finds a button hidden, or a panel shown, is therefore seeing something the menu did.
        menu->SelectCharacterBtn = shown("Select", true);
        menu->UnlockCharacterBtn = shown("Buy", true);
        menu->RewardCharacterBtn = shown("Video", true);
        menu->Price = shown("Price", true);
        menu->UnlockedCharacterPanel = shown("Unlocked", false);
        menu->NotEnoughCashPanel = shown("NotEnough", false);
        menu->CashTxt = world.Create("Cash")->AddComponent<engine::Text>();
        menu->pricetext = world.Create("PriceText")->AddComponent<engine::Text>();
        menu->ProfileName = world.Create("Name")->AddComponent<engine::Text>();
        menu->NameInput = world.Create("NameInput")->AddComponent<engine::InputField>();
        menu->ProfilePic = world.Create("Pic")->AddComponent<engine::Image>();
        menu->ProfilePanelPic = world.Create("PanelPic")->AddComponent<engine::Image>();
        // Two pictures make 0 and 1 the valid profile indices. The first part of each pair is the
        // sprite name that tests look for.
        menu->ProfileImage = {{"red", engine::Color(1, 0, 0, 1)}, {"green", engine::Color(0, 1, 0, 1)}};
        // A character's index is also its place in this list: 0 is free, 1 costs 500 and 2 costs
        // 1500. The cash cases below depend on these prices.
        const int prices[] = {0, 500, 1500};
        for (int i = 0; i < 3; ++i) {
            CharacterSelection c;
            c.Index = i;
            c.Price = prices[i];
            c.name = "C" + std::to_string(i);
            c.CharacterObject = world.Create("Model" + std::to_string(i));
            menu->Characters.push_back(c);
        }
        world.Step(2);
    }
    // Reads the object's own active flag, not its parents'. The objects made here are given no
    // parent, so the flag is enough.
    bool Shown(const engine::Ref<engine::GameObject>& o) const { return o->activeSelf(); }

    // Declared before the world, so the fake is in place when the menu starts and is destroyed
    // only after the world.
    FakeMenuSdk sdk;
    TestWorld world;
    MainMenuManager* menu = nullptr;
};

// Preferences are static and shared by all tests in the process, so they are cleared both before
// and after each test. UseMemory comes first so that the clearing acts on the in-memory store.
class Shop : public ::testing::Test {
protected:
    Shop() {
        PlayerPrefs::UseMemory();
        PlayerPrefs::DeleteAll();
    }
    ~Shop() override { PlayerPrefs::DeleteAll(); }
};

TEST_F(Shop, StartOpensTheFacadeAndTheCalendarAndMakesTheFirstCharacterAvailable) {
    engine::Time::timeScale = 0.0f;  // gameplay was paused
    Menu m;
    EXPECT_EQ(m.sdk.opened, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(m.Shown(m.menu->DailyRewardPanel));
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponUnlocked_0"), 1);
    // GetInt gives 0 both for a missing key and for a stored 0. HasKey shows that nothing at all
    // was written for the second character.
    EXPECT_FALSE(PlayerPrefs::HasKey("CharacterUnlocked_1"));
    // The default of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("Mode", -1), 0);
    EXPECT_EQ(m.menu->CashTxt->text, "0");
    EXPECT_EQ(m.menu->NameInput->characterLimit(), 15);
    // The first character is shown, owned: SELECT, no price.
    EXPECT_TRUE(m.Shown(m.menu->Characters[0].CharacterObject));
    EXPECT_TRUE(m.Shown(m.menu->SelectCharacterBtn));
    EXPECT_FALSE(m.Shown(m.menu->UnlockCharacterBtn));
    EXPECT_FALSE(m.Shown(m.menu->Price));
}

TEST_F(Shop, TheProfileOpensByItselfOnlyTheFirstTimeTheCalendarCloses) {
    Menu m;
    m.menu->CloseDailyReward();
    EXPECT_TRUE(m.Shown(m.menu->ProfilePanel));
    // The flag is stored in the preferences, not held in the menu. The second closing below finds
    // it set and leaves the profile closed.
    EXPECT_EQ(PlayerPrefs::GetInt("OnceProfile"), 1);
    m.menu->OnProfileCross();
    m.menu->OpenDaiyReward();
    m.menu->CloseDailyReward();
    EXPECT_FALSE(m.Shown(m.menu->ProfilePanel));
}

TEST_F(Shop, ProfileSaveKeepsATrimmedNameOrTrex) {
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {{"  Ada  ", "Ada"}, {"   ", "TREX"}, {"", "TREX"}};
    // Preferences are not cleared between cases, so each menu after the first starts with the name
    // and picture saved by the one before.
    for (const auto& c : cases) {
        Menu m;
        // Picks the second picture, which the checks below see as index 1 and as the sprite
        // "green".
        m.menu->ProfileIconClick(1);
        m.menu->NameInput->SetText(c.typed);
        m.menu->ProfileSave();
        EXPECT_EQ(PlayerPrefs::GetString("Name"), c.saved) << c.typed;
        EXPECT_EQ(PlayerPrefs::GetInt("Profile"), 1);
        EXPECT_EQ(m.menu->ProfileName->text, c.saved);
        EXPECT_EQ(m.menu->ProfilePic->sprite, "green");
    }
}

// Stored numbers are checked against the menu's own lists: outside them the first entry is shown.
TEST_F(Shop, StoredIndicesOutsideTheListsFallBackToTheFirstEntry) {
    const struct {
        int profile, selected;
        const char* sprite;
        int shown;
        // There are two pictures and three characters, so 1 and 2 are the last valid indices and 3
        // is the first one past the characters. In the other two rows both numbers are out of
        // range, which gives one warning for each.
        std::size_t warnings;
    } cases[] = {{1, 2, "green", 2, 0}, {9, 3, "red", 0, 2}, {-1, -4, "red", 0, 2}};
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        // Both numbers must be stored before the menu is built, because it reads them as it
        // starts.
        PlayerPrefs::SetInt("Profile", c.profile);
        PlayerPrefs::SetInt("SelectedCharacter", c.selected);
        Menu m;
        EXPECT_EQ(m.menu->ProfilePic->sprite, c.sprite) << c.profile;
        EXPECT_EQ(m.menu->currentcharacterIndex, c.shown) << c.selected;
        EXPECT_EQ(m.world.log().Count("is not one of the"), c.warnings) << c.profile << " " << c.selected;
    }
}

TEST_F(Shop, UnlockingWithCash) {
    const struct {
        const char* label;
        int cash;
        bool ownedBefore;
        bool unlocks;
        int cashAfter;
        bool notEnough;
    } cases[] = {
        {"exactly the price", 500, false, true, 0, false},
        {"more than the price", 800, false, true, 300, false},
        {"one short", 499, false, false, 499, true},
        {"already owned", 800, true, false, 800, false},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("GameCash", c.cash);
        if (c.ownedBefore) PlayerPrefs::SetInt("CharacterUnlocked_1", 1);
        Menu m;
        // UnlockCharacter takes no index and acts on the character now shown, so the selection
        // must come first.
        m.menu->SelectCharacter(1);
        m.menu->UnlockCharacter();
        // The saved amount and the text on screen are checked separately, since a purchase has to
        // update both.
        EXPECT_EQ(PlayerSave::Load().GameCash, c.cashAfter) << c.label;
        EXPECT_EQ(m.menu->CashTxt->text, std::to_string(c.cashAfter)) << c.label;
        // The conditional operator binds more loosely than ||, so this reads as (unlocks or
        // ownedBefore) ? 1 : 0.
        EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_1"), c.unlocks || c.ownedBefore ? 1 : 0) << c.label;
        EXPECT_EQ(m.menu->Characters[1].isUnlocked, c.unlocks || c.ownedBefore) << c.label;
        EXPECT_EQ(m.Shown(m.menu->UnlockedCharacterPanel), c.unlocks) << c.label;
        EXPECT_EQ(m.Shown(m.menu->NotEnoughCashPanel), c.notEnough) << c.label;
        EXPECT_EQ(m.Shown(m.menu->SelectCharacterBtn), c.unlocks || c.ownedBefore) << c.label;
        // The event name ends with the character's index, here 1. A refused purchase or an owned
        // character sends no event.
        EXPECT_EQ(m.sdk.events, c.unlocks ? std::vector<std::string>{"Character_Unlock_MainMenu_ByCash1"}
                                          : std::vector<std::string>{})
            << c.label;
    }
}

TEST_F(Shop, UnlockingByVideo) {
    const struct {
        const char* label;
        bool ownedBefore;
        bool completes;
        std::size_t videos;
        bool unlocked;
    } cases[] = {
        {"the video completes", false, true, 1, true},
        {"the video fails or is skipped", false, false, 1, false},
        {"already owned: no video offered", true, false, 0, true},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        // Far below the price of 1500, so the unlock cannot have come from buying, and the 50 must
        // still be there at the end.
        PlayerPrefs::SetInt("GameCash", 50);
        if (c.ownedBefore) PlayerPrefs::SetInt("CharacterUnlocked_2", 1);
        Menu m;
        m.menu->SelectCharacter(2);
        m.menu->UnlockCharacterByAD();
        // ASSERT ends the test when the count is wrong, because the lines below read the first
        // video and complete the last one.
        ASSERT_EQ(m.sdk.videos.size(), c.videos) << c.label;
        if (c.videos > 0) {
            EXPECT_EQ(m.sdk.videos[0].placement, Placeholders::Menu);
            EXPECT_EQ(m.sdk.videos[0].subPlacement, "Character_RV");
        }
        // The fake holds a requested video until it is told to complete. Leaving out this call
        // stands for a video that failed or was skipped, and then nothing may be unlocked.
        if (c.completes) m.sdk.CompleteLastVideo();
        EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_2"), c.unlocked ? 1 : 0) << c.label;
        EXPECT_EQ(PlayerSave::Load().GameCash, 50) << c.label << ": a video costs no cash";
        // The panel announces a new unlock, so it stays hidden for a character that was owned
        // beforehand.
        EXPECT_EQ(m.Shown(m.menu->UnlockedCharacterPanel), c.completes) << c.label;
        EXPECT_EQ(m.sdk.events, c.completes ? std::vector<std::string>{"Character_Unlock_MainMenu_ByRV2"}
                                            : std::vector<std::string>{})
            << c.label;
    }
}

TEST_F(Shop, ConfirmSelectionStoresAnOwnedCharacterOnly) {
    PlayerPrefs::SetInt("CharacterUnlocked_1", 1);
    Menu m;
    // A locked character can be shown but not confirmed. The stored selection stays at 0, which is
    // also what loading gives when nothing has been saved.
    m.menu->SelectCharacter(2);
    m.menu->ConfirmSelection();
    EXPECT_EQ(PlayerSave::Load().SelectedCharacter, 0);
    m.menu->SelectCharacter(1);
    m.menu->ConfirmSelection();
    EXPECT_EQ(PlayerSave::Load().SelectedCharacter, 1);
}

TEST_F(Shop, TheCashVideoPaysOnlyOnceItCompletes) {
    Menu m;
    m.menu->CashByAd(250);
    ASSERT_EQ(m.sdk.videos.size(), 1u);
    EXPECT_EQ(m.sdk.videos[0].subPlacement, "Cash_RV");
    // Asking for the video pays nothing. The 250 is added when it completes, and the text on
    // screen follows in the same step.
    EXPECT_EQ(PlayerSave::Load().GameCash, 0);
    m.sdk.CompleteLastVideo();
    EXPECT_EQ(PlayerSave::Load().GameCash, 250);
    EXPECT_EQ(m.menu->CashTxt->text, "250");
}

}  // namespace
}  // namespace ruzo::test
