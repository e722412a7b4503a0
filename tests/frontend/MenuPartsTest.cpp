// The menu's small scene components: the random offer popup, the curved snapping list, the enable/disable
// relay, the kit's start menu, the link opener and the menu content reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FakeMenuSdk.h"
#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/CurvedVerticalScroll2D.h"
#include "frontend/EnableDisable.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/MenuContent.h"
#include "frontend/PanelManager.h"
#include "frontend/RandomPopup.h"
#include "frontend/ShowcaseRoster.h"
#include "frontend/UrlOpener.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;

// Keeps the preferences in memory and empties them before and after each test, so no stored key
// passes from one test to another. Derived fixtures can rely on this, since the base constructor
// runs first.
class MenuParts : public ::testing::Test {
protected:
    MenuParts() {
        PlayerPrefs::UseMemory();
        PlayerPrefs::DeleteAll();
    }
    ~MenuParts() override { PlayerPrefs::DeleteAll(); }
};

// Each time the popup panel is enabled one offer whose key is still 0 is shown; with none left the gameplay
// load starts at once; a popup without a key is never offered.
TEST_F(MenuParts, RandomPopupOffersOnlyWhatIsLeftAndSkipsToTheGameWhenNothingIs) {
    // In the first case the absent key counts as 0, so all three offers are open. In the second,
    // both 1 and 5 close an offer, which leaves only index 1. In the third nothing is left, so the
    // gameplay load is expected.
    const struct {
        std::vector<int> keys;  // stored values; -1: absent
        std::vector<int> allowed;
        bool loads;
    } cases[] = {{{0, -1, 0}, {0, 1, 2}, false}, {{1, 0, 5}, {1}, false}, {{1, 1, 1}, {}, true}};
    for (const auto& c : cases) {
        // The fixture clears the store only around the whole test, and a key left by an earlier
        // case would spoil one that must be absent here.
        PlayerPrefs::DeleteAll();
        FakeMenuSdk sdk;
        TestWorld world;
        // Registers a scene with an empty builder under the fallback name, so the load that the
        // last case starts has a target.
        engine::SceneManager::Register("Playground", 3, [](engine::Scene&) {});
        auto* panels = world.Create("Menu")->AddComponent<PanelManager>();
        panels->fallbackScene = "Playground";
        engine::GameObject* panel = world.Create("Offers");
        // Switched off before the popup component is added, so no offer is picked until the lists
        // are filled and the rounds below enable the panel.
        panel->SetActive(false);
        auto* popup = panel->AddComponent<RandomPopup>();
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const std::string key = "Offer_" + std::to_string(i);
            if (c.keys[i] >= 0) PlayerPrefs::SetInt(key, c.keys[i]);
            // The two lists run in parallel: the popup at index i belongs to the key at index i.
            popup->popups.push_back(world.Create(key));
            popup->popupKeys.push_back(key);
        }
        world.Step();
        // The pick is random, so the panel is opened repeatedly to give a wrong choice a chance to
        // appear. The popups are not children of the panel, so a count of exactly one also shows
        // that the earlier pick was hidden again.
        for (int round = 0; round < 12; ++round) {
            panel->SetActive(true);
            int shown = 0;
            for (const auto& p : popup->popups) shown += p->activeSelf() ? 1 : 0;
            if (c.allowed.empty()) {
                EXPECT_EQ(shown, 0);
                EXPECT_EQ(popup->shownIndex(), -1);
            } else {
                EXPECT_EQ(shown, 1);
                EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), popup->shownIndex()),
                          c.allowed.end());
            }
            panel->SetActive(false);
        }
        EXPECT_EQ(panels->isLoadingGameplay(), c.loads);
    }
    // More popups than keys: the one without a key is not offered, and that is said.
    TestWorld world;
    auto* popup = world.Create("Offers")->AddComponent<RandomPopup>();
    popup->popups = {world.Create("A"), world.Create("B")};
    popup->popupKeys = {"Offer_A"};
    // A is closed by its stored 1 and B has no key, so neither can be offered and the index stays
    // -1.
    PlayerPrefs::SetInt("Offer_A", 1);
    popup->ShowRandomPopup();
    EXPECT_EQ(popup->shownIndex(), -1);
    // At least one message is required rather than exactly one, since the component may also have
    // picked when it was enabled.
    EXPECT_GE(world.log().Count("a popup without a key is not offered"), 1u);
}

// Four entries spaced 170 apart, so the offsets that centre them are 0, -170, -340 and -510.
class CurvedList : public MenuParts {
protected:
    CurvedList() {
        list = world.Create("List")->AddComponent<CurvedVerticalScroll2D>();
        // With a straight line from 0 to 1 the curve returns its input, so the expected positions
        // can be worked out by hand.
        list->curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* item = world.Create("Item" + std::to_string(i));
            item->transform().SetParent(&list->transform(), false);
            item->AddComponent<engine::Image>();
            list->items.push_back(item->GetComponent<engine::RectTransform>());
        }
        world.Step();
    }
    TestWorld world;
    CurvedVerticalScroll2D* list = nullptr;
};

TEST_F(CurvedList, PlacesScalesAndFadesEntriesAlongTheCurve) {
    // An entry sits at its index times 170 plus the offset: 170 - 170 = 0 for entry 1 and 510 -
    // 170 = 340 for entry 3.
    list->scrollOffset = -170.0f;  // entry 1 at the centre
    list->Layout();
    const auto* centred = list->items[1].get();
    EXPECT_FLOAT_EQ(centred->anchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(centred->anchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(centred->transform().localScale().x, 1.25f);
    EXPECT_FLOAT_EQ(centred->gameObject().GetComponent<engine::Image>()->color.a, 1.0f);
    // Entry 3 is 340 above: t = 340 / 650.
    const float t = 340.0f / 650.0f;
    const auto* far = list->items[3].get();
    EXPECT_FLOAT_EQ(far->anchoredPosition().y, 340.0f);
    EXPECT_NEAR(far->anchoredPosition().x, t * 260.0f, 1e-3f);
    EXPECT_NEAR(far->transform().localScale().x, 1.25f + t * (0.7f - 1.25f), 1e-5f);
    EXPECT_NEAR(far->gameObject().GetComponent<engine::Image>()->color.a, 1.0f - 0.7f * t, 1e-5f);
}

TEST_F(CurvedList, SnapsTowardsTheNearestEntryStopsWithinHalfAUnitAndADragCancelsIt) {
    // From -300 it is 130 to entry 1 but only 40 to entry 2. The snap sets its target at once,
    // while the movement takes the frames that follow.
    list->OnExternalDrag(-300.0f);  // between entry 1 (-170) and entry 2 (-340): 2 is nearer
    list->SnapToClosest();
    EXPECT_FLOAT_EQ(list->targetOffset, -340.0f);
    for (int frame = 0; frame < 120 && list->snapping; ++frame) world.Step();
    EXPECT_FALSE(list->snapping);
    // The snap ends near its target, not exactly on it, so the distance is checked against half a
    // unit and the resting offset is later compared with itself.
    EXPECT_LT(std::fabs(list->scrollOffset + 340.0f), 0.5f);
    const float rest = list->scrollOffset;
    world.Step(30);
    EXPECT_FLOAT_EQ(list->scrollOffset, rest) << "the list never moves on its own once it stopped";

    // One frame is stepped so that the drag interrupts a snap already under way, not one that has
    // yet to move.
    list->SnapToIndex(0);
    world.Step();
    ASSERT_TRUE(list->snapping);
    list->OnExternalDrag(5.0f);
    EXPECT_FALSE(list->snapping);
    const float dragged = list->scrollOffset;
    world.Step(5);
    EXPECT_FLOAT_EQ(list->scrollOffset, dragged);

    // The offset -85 is 85 away from both 0 and -170.
    list->scrollOffset = -85.0f;  // a tie between entries 0 and 1: the lower index wins
    EXPECT_EQ(list->ClosestIndex(), 0);
    // An empty list also answers 0, so that result alone does not prove there is an entry to
    // index.
    list->items.clear();
    EXPECT_EQ(list->ClosestIndex(), 0);
}

TEST_F(MenuParts, EnableDisableRelaysEachSwitch) {
    TestWorld world;
    engine::GameObject* object = world.Create("Panel");
    auto* relay = object->AddComponent<EnableDisable>();
    // The callbacks are added once the object is already active, so only the three switches below
    // count: off, on, off gives one enable and two disables.
    int on = 0, off = 0;
    relay->On_Enable.push_back([&on] { ++on; });
    relay->On_Disable.push_back([&off] { ++off; });
    relay->On_Disable.push_back(nullptr);  // an empty entry is skipped
    object->SetActive(false);
    object->SetActive(true);
    object->SetActive(false);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 2);
}

// The kit's start menu: continue only with a saved location; a new game deletes what a playthrough writes
// and keeps the rest; the progress display runs %0 to %100 and then offers START, which activates the scene.
TEST_F(MenuParts, MainMenuCanvasNewGameDeletesTheWrittenProgressAndCountsToAHundred) {
    // This key alone decides whether Continue is shown, and a new game deletes it along with the
    // progress.
    PlayerPrefs::SetString("LastLocation", "1_2_3");
    // The first eight keys are progress and must go; the last four must survive. The value 1 does
    // not matter, even for Name, because only the presence of each key is checked later.
    for (const char* key :
         {"GameCash", "BaseballBat", "Pistol3", "Pistol3AmmoAmount", "Keys", "MedkitAmount", "Objective",
          "CarMission", "CharacterUnlocked_1", "Name", "MusicVolume", "CurrentDay"})
        PlayerPrefs::SetInt(key, 1);
    TestWorld world;
    int built = 0;
    // Counts runs of the scene's builder, which shows when the scene is really activated as
    // opposed to merely loading.
    engine::SceneManager::Register("Kit", 5, [&built](engine::Scene&) { ++built; });
    auto* canvas = world.Create("Canvas")->AddComponent<MetroSandbox::MainMenuCanvas>();
    canvas->SceneName_GamePlay = "Kit";
    canvas->Panel_MainMenu = world.Create("Main");
    canvas->Panel_Loading = world.Create("Loading");
    canvas->Panel_Loading->SetActive(false);
    canvas->ButtonStart = world.Create("Start");
    canvas->ButtonStart->SetActive(false);
    canvas->ButtonContinue = world.Create("Continue");
    engine::GameObject* progressParent = world.Create("Progress");
    engine::GameObject* label = world.Create("Label");
    // The label needs a parent of its own, because the canvas hides the progress display by
    // switching off that parent.
    label->transform().SetParent(&progressParent->transform(), false);
    canvas->text_Progress = label->AddComponent<engine::Text>();
    canvas->image_Progress = world.Create("Fill")->AddComponent<engine::Image>();
    world.Step(2);
    EXPECT_TRUE(canvas->ButtonContinue->activeSelf());

    canvas->Click_PlayGame();
    canvas->Click_PlayGame();  // a second press starts nothing more
    for (const char* key : {"GameCash", "BaseballBat", "Pistol3", "Pistol3AmmoAmount", "Keys", "MedkitAmount",
                            "Objective", "CarMission", "LastLocation"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    for (const char* key : {"CharacterUnlocked_1", "Name", "MusicVolume", "CurrentDay"})
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_FALSE(canvas->Panel_MainMenu->activeSelf());
    EXPECT_TRUE(canvas->Panel_Loading->activeSelf());

    std::vector<std::string> shown;
    // The text is recorded only when it changes, and before each frame is stepped. Since the loop
    // ends as soon as START is visible, a recorded "%100" means the full count was on display
    // before the button appeared.
    for (int frame = 0; frame < 400 && !canvas->ButtonStart->activeSelf(); ++frame) {
        if (shown.empty() || shown.back() != canvas->text_Progress->text)
            shown.push_back(canvas->text_Progress->text);
        world.Step();
    }
    ASSERT_TRUE(canvas->ButtonStart->activeSelf());
    ASSERT_GE(shown.size(), 101u);
    // Counting from 0 to 100 gives 101 texts. They are looked up from the end because the label
    // may have held some other text before the count began.
    EXPECT_EQ(shown[shown.size() - 101], "%0");
    EXPECT_EQ(shown.back(), "%100");
    EXPECT_FALSE(progressParent->activeSelf());
    EXPECT_EQ(built, 0) << "held until START";
    canvas->Click_Start();
    world.Step(2);
    EXPECT_EQ(built, 1);
}

TEST(UrlOpenerLinks, OpensWebLinksOnly) {
    TestWorld world;
    std::vector<std::string> opened;
    // The handler stands in for the real opener, so no browser starts. It refers to the local
    // vector, which is why it is removed at the end.
    UrlOpener::SetHandler([&opened](const std::string& url) { opened.push_back(url); });
    const struct {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.com/privacy", true},
                 {"http://example.com", true},
                 {"", false},
                 {"file:///etc/passwd", false},
                 {"intent://x#Intent;end", false},
                 {"https://", false},
                 {"https://a b", false},
                 {"https:///path", false},
                 {"javascript:alert(1)", false}};
    for (const auto& c : cases) EXPECT_EQ(UrlOpener::Open(c.url), c.opens) << c.url;
    // Return values alone would not show that refused links stay away from the handler; this list
    // does, and it checks the order too.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy", "http://example.com"}));
    UrlOpener::SetHandler(nullptr);
}

TEST(MenuContentReader, ReadsTheDocumentAndMendsWhatMakesNoSense) {
    TestWorld world;
    // Five values need mending: the unknown placement becomes Default, the price -5 becomes 0, the
    // health 1.5 is cut to 1, the reward -20 becomes 0 and the kind "diamonds" becomes cash. The
    // log check below asks for at least five messages, which leaves room for others.
    const MenuContent content = MenuContent::FromJson(R"({
        "panels": [{"panelName": "Home", "InterPlaceHolders": "Nowhere", "showAdAfterThisPanel": true}],
        "characters": [{"Price": -5, "Health": 1.5, "Attack": 0.2}],
        "dailyRewards": [10, -20],
        "popups": [{"key": "K", "reward": "diamonds", "amount": 3}],
        "cashByAd": 99, "unknownKey": true})");
    ASSERT_EQ(content.panels.size(), 1u);
    EXPECT_EQ(content.PanelList()[0].InterPlaceHolders, Placeholders::Default);
    EXPECT_EQ(content.characters[0].Price, 0);
    EXPECT_FLOAT_EQ(content.characters[0].Health, 1.0f);
    EXPECT_FLOAT_EQ(content.characters[0].Attack, 0.2f);
    EXPECT_EQ(content.dailyRewards, (std::vector<int>{10, 0}));
    EXPECT_EQ(content.popups[0].reward, "cash");
    EXPECT_EQ(content.cashByAd, 99);
    EXPECT_EQ(content.CharacterAt(5).Price, 0) << "past the list: the built-in values";
    EXPECT_GE(world.log().Count("MainMenu: "), 5u);

    // A document cut off in the middle is dropped as a whole and the built-in menu takes its
    // place.
    const MenuContent broken = MenuContent::FromJson("{\"panels\": [");
    EXPECT_EQ(broken.panels.size(), MenuContent::BuiltIn().panels.size());
    // Exactly one such message in this world's log also proves that the first document was mended
    // rather than replaced.
    EXPECT_EQ(world.log().Count("using the built-in menu"), 1u);
}

TEST(ShowcaseRosterReader, ReadsTheShownPartsOfTheRosterAndNeverGivesAnEmptyList) {
    TestWorld world;
    // Raptor is valid, and its three colour numbers are filled up to four. Odd is wrong in each
    // body field and is mended field by field: "blob" becomes a capsule, -2 gives the default
    // height, 3 legs become 2 and the one-number colour gives the default colour.
    const ShowcaseRoster roster = ShowcaseRoster::FromJson(R"({"characters": [
        {"name": "Raptor", "kind": "dinosaur", "maxScale": 1.6,
         "body": {"shape": "box", "height": 1.1, "legs": 4, "color": [0.1, 0.2, 0.3]}},
        {"name": "Odd", "body": {"shape": "blob", "height": -2, "legs": 3, "color": [1]}}]})");
    ASSERT_EQ(roster.characters.size(), 2u);
    EXPECT_EQ(roster.characters[0].name, "Raptor");
    EXPECT_EQ(roster.characters[0].body.shape, "box");
    EXPECT_EQ(roster.characters[0].body.legs, 4);
    EXPECT_EQ(roster.characters[0].body.color.size(), 4u);
    const ShowcaseRoster::Body defaults;
    EXPECT_EQ(roster.characters[1].body.shape, "capsule");
    EXPECT_FLOAT_EQ(roster.characters[1].body.height, defaults.height);
    EXPECT_EQ(roster.characters[1].body.legs, 2);
    EXPECT_EQ(roster.characters[1].body.color, defaults.color);
    // Malformed text, an empty list and a top level that is not an object all end in the same
    // roster of one character, so a caller can read the first entry without checking.
    for (const char* bad : {"{", R"({"characters": []})", "[]"}) {
        const ShowcaseRoster fallback = ShowcaseRoster::FromJson(bad);
        ASSERT_EQ(fallback.characters.size(), 1u) << bad;
        EXPECT_EQ(fallback.characters[0].name, "Hero") << bad;
    }
}

}  // namespace
}  // namespace ruzo::test
