// The character shop of the gameplay: the inventory's character entries (select, buy with the player's cash,
// unlock by video), the world's character offer and the fail volume.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Text.h"
#include "frontend/FakeMenuSdk.h"
#include "frontend/PlayerSave.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/CharacterTrigger.h"
#include "gameplay/hud/FailTrigger.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/InventoryUIController.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/player/HeroController.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;
using MetroSandbox::InventoryUIController;

// Called while the base class is being constructed, so the resource root must be set in here,
// before the roster is loaded from it.
MetroSandbox::PlayerRigOptions ThreeCharacters() {
    engine::Resources::SetRoot(std::string(RUZO_SOURCE_DIR) + "/assets/resources");
    MetroSandbox::PlayerRigOptions options;
    options.roster = MetroSandbox::CharacterRoster::Load();
    return options;
}

// Puts a recorder in place of the rewarded video: a request only stores its name and its
// completion callback. A test therefore decides when, or whether, the video completes, and can
// look at the state in between.
class CharacterShop : public HudTest {
protected:
    CharacterShop() : HudTest(ThreeCharacters()) {
        MetroSandbox::SetRewardedVideoHandler([this](const std::string& sub, std::function<void()> done) {
            videos.push_back(sub);
            completions.push_back(std::move(done));
        });
    }
    // The handler is global and captures this fixture, so it must be removed before the fixture is
    // gone; a later request would otherwise reach a destroyed object.
    ~CharacterShop() override { MetroSandbox::SetRewardedVideoHandler(nullptr); }

    // Opens the inventory panel as the HUD does (time stops).
    InventoryUIController& Open() {
        engine::Time::timeScale = 0.0f;
        rig.hud->Panel_Inventory->SetActive(true);
        gw.world.Step();
        // Read after the step, because Instance is empty until the panel has been opened once.
        return *InventoryUIController::Instance;
    }
    // Looks at the object's own flag and not its parents', so a button still counts as shown while
    // the panel around it is closed.
    bool Shown(const engine::Ref<engine::GameObject>& o) const { return o && o->activeSelf(); }
    // Gives an empty string while the warning panel is hidden, whatever text it last held, so one
    // comparison covers both "no warning" and "this warning".
    std::string Warning() const {
        engine::GameObject* panel = rig.hud->Panel_Objective_Warning.get();
        if (panel == nullptr || !panel->activeSelf()) return "";
        return panel->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text;
    }

    FakeMenuSdk sdk;
    std::vector<std::string> videos;
    std::vector<std::function<void()>> completions;
};

TEST_F(CharacterShop, OpeningShowsTheFirstCharacterOwnedAndAClickShowsThePrice) {
    InventoryUIController& ui = Open();
    ASSERT_EQ(ui.characters.size(), 3u);
    // The first character and the first weapon are stored as owned although nothing was bought.
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponUnlocked_0"), 1);
    EXPECT_EQ(ui.currentCharacterIndex, 0);
    EXPECT_TRUE(Shown(ui.SelectCharacterButton));
    EXPECT_FALSE(Shown(ui.BuyCharacterButton));
    EXPECT_TRUE(Shown(ui.characters[0].previewObject));
    // A click on a character that is not owned only previews it: the price and the ways to get it
    // replace the select button.
    ui.OnCharacterClicked(2);
    EXPECT_FALSE(Shown(ui.SelectCharacterButton));
    EXPECT_TRUE(Shown(ui.BuyCharacterButton));
    EXPECT_TRUE(Shown(ui.RewardCharacterButton));
    EXPECT_TRUE(Shown(ui.PriceCharacterPanel));
    EXPECT_EQ(ui.PriceCharacterText->text, "1500");
    EXPECT_TRUE(Shown(ui.characters[2].Selector));
    EXPECT_FALSE(Shown(ui.characters[0].previewObject));
}

TEST_F(CharacterShop, BuyingTakesThePlayersCashAndSwitchesAtOnce) {
    // The two amounts lie on either side of the limit for a price of 500: 499 is refused and left
    // untouched, 500 is accepted and leaves 0.
    const struct {
        const char* label;
        int coin;
        bool buys;
    } cases[] = {{"not enough", 499, false}, {"exactly the price", 500, true}};
    for (const auto& c : cases) {
        // Puts back what the previous row may have changed. A leftover warning would be read by
        // Warning() as this row's answer.
        PlayerPrefs::DeleteKey("CharacterUnlocked_1");
        sdk.events.clear();
        rig.hud->Panel_Objective_Warning->SetActive(false);
        rig.hero->Coin = c.coin;
        InventoryUIController& ui = Open();
        ui.OnCharacterClicked(1);
        ui.BuyCharacter();
        EXPECT_EQ(rig.hero->Coin, c.buys ? 0 : c.coin) << c.label;
        EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_1"), c.buys ? 1 : 0) << c.label;
        EXPECT_EQ(Warning(), c.buys ? "" : "Not enough coins!") << c.label;
        if (c.buys) {
            // The cash must be written to the save as well as taken from the hero, or the next
            // load would give it back.
            EXPECT_EQ(PlayerSave::Load().GameCash, 0) << c.label;
            EXPECT_EQ(PlayerSave::Load().SelectedCharacter, 1) << c.label;
            EXPECT_FALSE(rig.hud->Panel_Inventory->activeSelf()) << c.label;
            // Open stopped the time, so 1 here shows that the purchase itself set it running
            // again.
            EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << c.label;
            EXPECT_EQ(sdk.events, std::vector<std::string>{"Character_Unlock_Gameplay_ByCash1"}) << c.label;
        } else {
            EXPECT_TRUE(rig.hud->Panel_Inventory->activeSelf()) << c.label;
            EXPECT_TRUE(sdk.events.empty()) << c.label;
        }
        // Closed by hand because the refused purchase leaves the panel open, and the next row has
        // to open it afresh.
        rig.hud->Panel_Inventory->SetActive(false);
    }
}

TEST_F(CharacterShop, AVideoUnlocksOnlyOnceItCompletesAndIsNotOfferedForAnOwnedCharacter) {
    InventoryUIController& ui = Open();
    ui.OnCharacterClicked(2);
    ui.RewardUnlockCharacter();
    ASSERT_EQ(videos, std::vector<std::string>{"Character_RV"});
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_2"), 0) << "nothing before the video completed";
    // Runs the stored callback, as the end of the video would. Up to this line the character must
    // stay locked.
    completions.back()();
    gw.world.Step();
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_2"), 1);
    EXPECT_EQ(PlayerSave::Load().SelectedCharacter, 2);
    EXPECT_EQ(sdk.events, std::vector<std::string>{"Character_Unlock_Gameplay_ByRV2"});
    // The character is owned by now, so the request must end before it reaches the handler; the
    // count staying at 1 proves it.
    ui.RewardUnlockCharacterIndex(2);  // owned now: no video
    EXPECT_EQ(videos.size(), 1u);
    ui.SelectCharacter();  // nothing clicked since the panel closed: the last click stands
    EXPECT_EQ(PlayerSave::Load().SelectedCharacter, 2);
}

// Walking into the offer asks for the video once, even before the inventory was ever opened; the offer is
// gone for the rest of the visit whatever the answer.
TEST_F(CharacterShop, TheWorldOfferIsMadeOnceAndThenGone) {
    ASSERT_FALSE(InventoryUIController::Instance) << "the inventory has not been opened yet";
    // Two offers apart from each other: character 1 is locked, character 0 is owned from the
    // start. The hero is moved into one after the other.
    MetroSandbox::CharacterTrigger::Place(gw.world.scene(), nullptr, {0.0f, 0.0f, 2.0f}, 1);
    MetroSandbox::CharacterTrigger::Place(gw.world.scene(), nullptr, {6.0f, 0.0f, 0.0f}, 0);
    rig.hero->transform().SetPosition({0.0f, 0.0f, 2.0f});
    gw.world.Step(5);
    EXPECT_EQ(engine::GameObject::Find("CharacterTrigger_1"), nullptr);
    ASSERT_EQ(videos, std::vector<std::string>{"Character_RV_Gameplay"});
    rig.hero->transform().SetPosition({6.0f, 0.0f, 0.0f});  // an owned character: no video, still gone
    gw.world.Step(5);
    EXPECT_EQ(engine::GameObject::Find("CharacterTrigger_0"), nullptr);
    EXPECT_EQ(videos.size(), 1u);
    // The offer object is already gone here, so the unlocking must not depend on it still being
    // there.
    completions.back()();
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_1"), 1);
    EXPECT_EQ(PlayerSave::Load().SelectedCharacter, 1);
}

TEST_F(CharacterShop, TheFailVolumeEndsTheGameForThePlayer) {
    engine::GameObject* volume = gw.Box("Deep", {0.0f, 1.0f, 4.0f}, {2.0f, 2.0f, 2.0f}, "Untagged", true);
    volume->AddComponent<MetroSandbox::FailTrigger>();
    // Frames with the hero at its starting place show that the volume's mere presence ends
    // nothing; only the move into it does.
    gw.world.Step(2);
    EXPECT_FALSE(rig.hud->gameOverStarted());
    rig.hero->transform().SetPosition({0.0f, 0.0f, 4.0f});
    gw.world.Step(5);
    EXPECT_TRUE(rig.hud->gameOverStarted());
}

}  // namespace
}  // namespace ruzo::test
