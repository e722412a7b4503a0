// The main menu's windows above the panel sequence: the profile, the settings, the daily-reward calendar
// with its congratulations, the two shop messages and the loading overlay.

#include <string>

#include "content/MainMenuScene.h"
#include "content/MainMenuSceneParts.h"
#include "content/MainMenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/DailyRewardManager.h"
#include "frontend/EnableDisable.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MusicManager.h"
#include "frontend/PanelManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using W = MainMenuWidgets;

namespace {

const Vector2 kCentre(0.5f, 0.5f);
const Vector2 kTop(0.5f, 1.0f);
const Vector2 kBottom(0.5f, 0.0f);

// Wraps a call on the menu manager as a click handler. The closure keeps a Ref rather than the raw
// pointer and asks it again on each click, so a click that finds no manager does nothing instead
// of using a dangling pointer. f is stored by copy, so whatever it captures has to outlive this
// function by itself.
template <class F>
std::function<void()> OnMenu(MainMenuManager* menu, F f) {
    engine::Ref<MainMenuManager> ref(menu);
    return [ref, f] {
        if (MainMenuManager* m = ref.get()) f(*m);
    };
}

// The anchor {1, 1} also becomes the pivot in Rect, so the button's own top-right corner sits 10
// units in from the box's right and top edges. With a size of 48 it takes up the strip from 10 to
// 58 units from the right, which a window title must leave free.
engine::Button* CloseButton(engine::Scene& scene, GameObject& box, const std::string& name,
                            std::function<void()> onClick) {
    return W::MakeButton(scene, box, name, {1.0f, 1.0f}, {-10.0f, -10.0f}, {48.0f, 48.0f}, "×", W::kPlain, 30,
                         std::move(onClick));
}

}  // namespace

// Needs p.canvas and p.menu set beforehand: both start as null in Parts and are dereferenced here
// without a check. The manager's ProfileImage list must be filled by then too, because the avatar
// buttons are made from its entries once, during this call.
void MainMenuScene::BuildProfile(Parts& p) {
    engine::Scene& scene = p.scene;
    MainMenuManager* menu = p.menu;
    GameObject* box = nullptr;
    p.profile =
        W::Window(scene, *p.canvas, "ProfilePanel", {0.0f, -50.0f}, {620.0f, 360.0f}, &box, "PROFILE");
    menu->ProfilePanel = p.profile;
    // Window hands back its innermost object as box, and the parent of that is the framed edge,
    // "ProfilePanel_Box". So profilerect is the rectangle of the visible window, not of the
    // full-canvas backdrop stored in ProfilePanel. This line depends on the nesting inside Window
    // and has to change along with it.
    menu->profilerect = box->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
    CloseButton(scene, *box, "Button_CloseProfile",
                OnMenu(menu, [](MainMenuManager& m) { m.OnProfileCross(); }));
    GameObject* big =
        W::Rect(scene, *box, "ProfilePanelPic", {0.0f, 1.0f}, {36.0f, -80.0f}, {120.0f, 120.0f});
    menu->ProfilePanelPic = W::Fill(*big, Color::white(), false);
    W::Caption(scene, *box, "Profile_AvatarLabel", {0.0f, 1.0f}, {190.0f, -74.0f}, {380.0f, 28.0f}, "AVATAR",
               18, TextAnchor::MiddleLeft, W::kDimText);
    // The row is capped at six because of the box width. The sixth avatar starts at 190 + 66 * 5 =
    // 520 and ends at 576, inside the 620 units; a seventh would end at 642, outside it. With
    // fewer images there are just fewer buttons.
    for (std::size_t i = 0; i < menu->ProfileImage.size() && i < 6; ++i) {
        // Captured by value, so each button keeps its own position in the list. The manager
        // receives it zero-based, while the object names count from one: "Avatar_1" passes 0.
        const int index = static_cast<int>(i);
        engine::Button* avatar =
            W::MakeButton(scene, *box, "Avatar_" + std::to_string(i + 1), {0.0f, 1.0f},
                          {190.0f + 66.0f * static_cast<float>(i), -108.0f}, {56.0f, 56.0f}, "",
                          menu->ProfileImage[i].color, 20,
                          OnMenu(menu, [index](MainMenuManager& m) { m.ProfileIconClick(index); }));
        // Keyboard focus starts on the first avatar. With an empty image list profileFirst keeps
        // its null default, so whoever reads it must allow for that.
        if (i == 0) p.profileFirst = &avatar->gameObject();
    }
    W::Caption(scene, *box, "Profile_NameLabel", {0.0f, 1.0f}, {36.0f, -222.0f}, {200.0f, 28.0f}, "NAME", 18,
               TextAnchor::MiddleLeft, W::kDimText);
    menu->NameInput = W::MakeInput(scene, *box, "NameInput", {0.0f, 1.0f}, {36.0f, -252.0f}, {340.0f, 50.0f},
                                   "Your name", 24);
    W::MakeButton(scene, *box, "Button_SaveProfile", {1.0f, 0.0f}, {-36.0f, 30.0f}, {180.0f, 54.0f}, "SAVE",
                  W::kGood, 24, OnMenu(menu, [](MainMenuManager& m) { m.ProfileSave(); }));
}

// The two volume rows come from one loop and differ only in their table entry and the music flag.
// Row 0 is music and row 1 is sound, an order the refresh on opening relies on as well.
void MainMenuScene::BuildSettings(Parts& p) {
    engine::Scene& scene = p.scene;
    MainMenuManager* menu = p.menu;
    GameObject* box = nullptr;
    p.settings =
        W::Window(scene, *p.canvas, "SettingPanel", {0.0f, -50.0f}, {560.0f, 320.0f}, &box, "SETTINGS");
    menu->SettingPanel = p.settings;
    CloseButton(scene, *box, "Button_CloseSettings",
                OnMenu(menu, [](MainMenuManager& m) { m.CloseSetting(); }));
    // The sliders go to the process-wide player directly (its own slider wiring serves only the copy that
    // was created first, so it would not survive a second visit of the menu).
    struct Row {
        const char* name;
        const char* label;
        const char* key;
        bool music;
    };
    const Row rows[] = {{"MusicSlider", "MUSIC", "MusicVolume", true},
                        {"SoundSlider", "SOUND", "SFXVolume", false}};
    std::vector<engine::Ref<engine::Slider>> sliders;
    for (int r = 0; r < 2; ++r) {
        // Measured down from the box's top: -96 for the first row and -166 for the second. The
        // slider below is lowered by a further 6, half the difference between the 40-unit caption
        // and the 28-unit slider, so that their middles line up.
        const float y = -96.0f - 70.0f * static_cast<float>(r);
        W::Caption(scene, *box, std::string(rows[r].name) + "_Label", {0.0f, 1.0f}, {40.0f, y},
                   {140.0f, 40.0f}, rows[r].label, 22, TextAnchor::MiddleLeft);
        engine::Slider* slider = W::MakeSlider(scene, *box, rows[r].name, {0.0f, 1.0f}, {180.0f, y - 6.0f},
                                               {330.0f, 28.0f}, W::kGood);
        const bool music = rows[r].music;
        // The flag is copied into the closure because the rows table is gone once this function
        // returns. The player is looked up at each change rather than captured, so the slider
        // works with whichever instance exists at that moment.
        slider->onValueChanged.AddListener([music](float v) {
            if (MusicManager* player = MusicManager::Instance.get()) {
                if (music)
                    player->SetMusicVolume(v);
                else
                    player->SetSFXVolume(v);
            } else {
                // With no player the value is written straight to the preferences, under the same
                // key that is read when the window opens, so the change isn't lost.
                engine::PlayerPrefs::SetFloat(music ? "MusicVolume" : "SFXVolume", v);
            }
        });
        sliders.emplace_back(slider);
        if (r == 0) p.settingsFirst = &slider->gameObject();
    }
    // Each time the window opens the sliders show the stored volumes; closing it saves them.
    auto* relay = p.settings->AddComponent<EnableDisable>();
    // The closure owns a copy of the list of Refs, and a slider that no longer exists is skipped.
    // keys[i] is matched to sliders[i] by position, so a new or reordered row needs the same
    // change here. A volume that was never stored shows as 1.0, full. Setting it without
    // notification keeps the refresh from running the listeners above, which would treat it as a
    // change by the player.
    relay->On_Enable.push_back([sliders] {
        const char* keys[] = {"MusicVolume", "SFXVolume"};
        for (std::size_t i = 0; i < sliders.size(); ++i)
            if (engine::Slider* s = sliders[i].get())
                s->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(keys[i], 1.0f));
    });
    relay->On_Disable.push_back([] { engine::PlayerPrefs::Save(); });
    W::MakeButton(scene, *box, "Button_SettingsDone", kBottom, {0.0f, 26.0f}, {200.0f, 54.0f}, "DONE",
                  W::kGood, 24, OnMenu(menu, [](MainMenuManager& m) { m.CloseSetting(); }));
}

// Makes one card for each entry of p.content.dailyRewards and hands the pieces to the
// DailyRewardManager added to the window's root. The congratulations box is built last, inside the
// same window, and starts hidden.
void MainMenuScene::BuildDailyReward(Parts& p) {
    engine::Scene& scene = p.scene;
    MainMenuManager* menu = p.menu;
    GameObject* box = nullptr;
    p.dailyReward = W::Window(scene, *p.canvas, "DailyRewardPanel", {0.0f, -70.0f}, {920.0f, 380.0f}, &box,
                              "DAILY REWARD");
    menu->DailyRewardPanel = p.dailyReward;
    auto* daily = p.dailyReward->AddComponent<DailyRewardManager>();
    CloseButton(scene, *box, "Button_CloseDailyReward",
                OnMenu(menu, [](MainMenuManager& m) { m.CloseDailyReward(); }));
    W::Caption(scene, *box, "DailyReward_DayLabel", {0.0f, 1.0f}, {24.0f, -18.0f}, {70.0f, 36.0f}, "DAY", 22,
               TextAnchor::MiddleLeft, W::kDimText);
    daily->currentDayText = W::Caption(scene, *box, "DailyReward_Day", {0.0f, 1.0f}, {82.0f, -18.0f},
                                       {60.0f, 36.0f}, "1", 26, TextAnchor::MiddleLeft, W::kGold);
    GameObject* cards = W::Rect(scene, *box, "DailyReward_Cards", kCentre, {0.0f, 12.0f}, {860.0f, 170.0f});
    daily->content = cards;
    const std::size_t days = p.content.dailyRewards.size();
    for (std::size_t i = 0; i < days; ++i) {
        const std::string n = std::to_string(i + 1);
        // Centres the row whatever the number of days. With seven, i = 0 gives (0 - 3) * 122 =
        // -366, i = 3 gives 0 and i = 6 gives 366. Cards are 112 wide, so 10 units stay between
        // neighbours. Seven take 6 * 122 + 112 = 844 of the strip's 860 units; an eighth would
        // need 966. The unsigned days - 1 can't wrap, because the loop body doesn't run for zero
        // days.
        const float x = (static_cast<float>(i) - static_cast<float>(days - 1) * 0.5f) * 122.0f;
        // The null handler means that no click listener is attached here; the button itself goes
        // to the manager through rewardButtons.
        engine::Button* card = W::MakeButton(scene, *cards, "DailyReward_Day" + n, kCentre, {x, 0.0f},
                                             {112.0f, 156.0f}, "", W::kPlain, 20, nullptr);
        card->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
        W::Caption(scene, card->gameObject(), "Label", kTop, {0.0f, -8.0f}, {104.0f, 30.0f}, "DAY " + n, 20,
                   TextAnchor::MiddleCenter, W::kDimText);
        W::Caption(scene, card->gameObject(), "Amount", kCentre, {0.0f, 4.0f}, {104.0f, 44.0f},
                   "$" + std::to_string(p.content.dailyRewards[i]), 28, TextAnchor::MiddleCenter, W::kGold);
        // The claimed mark covers the whole card and the indicator its lower edge. Both start
        // inactive, and neither their fills nor their labels are raycast targets, so the card
        // beneath still gets the click when they are shown.
        GameObject* mark = W::Stretch(scene, card->gameObject(), "DailyReward_Claimed" + n, 0.0f, false);
        W::Fill(*mark, Color(0.10f, 0.40f, 0.20f, 0.88f), false);
        W::Label(*mark, "CLAIMED", 18);
        GameObject* indicator = W::Rect(scene, card->gameObject(), "DailyReward_Available" + n, kBottom,
                                        {0.0f, 6.0f}, {100.0f, 30.0f}, false);
        W::Fill(*indicator, W::kGold, false);
        W::Label(*indicator, "CLAIM!", 18, TextAnchor::MiddleCenter, Color(0.12f, 0.10f, 0.05f, 1.0f));
        // These four lists run in parallel: index i is the same day in each. Keep the pushes
        // together in one pass, without a skip between them. The reward is read from the same
        // element as the "$" caption, so the two amounts agree.
        daily->rewardButtons.push_back(card);
        daily->claimedMarks.push_back(mark);
        daily->availableIndicators.push_back(indicator);
        daily->rewards.push_back({p.content.dailyRewards[i]});
    }
    W::Caption(scene, *box, "DailyReward_Hint", kBottom, {0.0f, 58.0f}, {600.0f, 26.0f},
               "Come back every day: a new card every 24 hours.", 17, TextAnchor::MiddleCenter, W::kDimText);
    GameObject* timer = W::Rect(scene, *box, "DailyReward_Timer", kBottom, {0.0f, 16.0f}, {320.0f, 38.0f});
    W::Fill(*timer, Color(0.06f, 0.08f, 0.12f, 1.0f), false);
    daily->timerText = W::Label(*timer, "", 24, TextAnchor::MiddleCenter, W::kGold);

    // The congratulations inside the calendar's window.
    GameObject* congrats = W::Stretch(scene, *box, "Congratulations", 0.0f, false);
    W::Fill(*congrats, W::kBackdrop);
    GameObject* inner =
        W::Rect(scene, *congrats, "Congratulations_Box", kCentre, {0.0f, 0.0f}, {480.0f, 250.0f});
    W::Fill(*inner, W::kWindowEdge);
    GameObject* face = W::Stretch(scene, *inner, "Congratulations_Inner", 3.0f);
    W::Fill(*face, W::kWindow);
    W::Caption(scene, *face, "Congratulations_Title", kTop, {0.0f, -16.0f}, {440.0f, 44.0f},
               "CONGRATULATIONS!", 30, TextAnchor::MiddleCenter, W::kGold);
    daily->rewardInfoText = W::Caption(scene, *face, "Congratulations_Text", kCentre, {0.0f, 10.0f},
                                       {440.0f, 40.0f}, "", 26, TextAnchor::MiddleCenter);
    // This button calls the calendar's manager and not the menu's, so OnMenu doesn't fit; the
    // closure follows the same pattern with its own Ref and null check.
    engine::Ref<DailyRewardManager> dailyRef(daily);
    W::MakeButton(scene, *face, "Button_TapToContinue", kBottom, {0.0f, 22.0f}, {260.0f, 54.0f},
                  "TAP TO CONTINUE", W::kGood, 22, [dailyRef] {
                      if (DailyRewardManager* d = dailyRef.get()) d->TapToContinue();
                  });
    daily->CongratulationsPanel = congrats;
    p.congratulations = congrats;
}

// Both windows use the one box variable. The second Window call overwrites it, so every widget of
// the first window has to be added before that call.
void MainMenuScene::BuildShopWindows(Parts& p) {
    engine::Scene& scene = p.scene;
    MainMenuManager* menu = p.menu;
    GameObject* box = nullptr;
    p.notEnoughCash = W::Window(scene, *p.canvas, "NotEnoughCashPanel", {0.0f, -50.0f}, {500.0f, 250.0f},
                                &box, "NOT ENOUGH CASH");
    W::Caption(scene, *box, "NotEnoughCash_Text", kCentre, {0.0f, 14.0f}, {440.0f, 70.0f},
               "Claim your daily reward or watch a video for more cash.", 20);
    W::MakeButton(scene, *box, "Button_NotEnoughCashOk", kBottom, {0.0f, 24.0f}, {180.0f, 54.0f}, "OK",
                  W::kGood, 24, OnMenu(menu, [](MainMenuManager& m) { m.CloseNotEnoughCashPanel(); }));
    menu->NotEnoughCashPanel = p.notEnoughCash;

    p.unlocked = W::Window(scene, *p.canvas, "UnlockedCharacterPanel", {0.0f, -50.0f}, {500.0f, 250.0f}, &box,
                           "UNLOCKED!");
    menu->unlockedText =
        W::Caption(scene, *box, "Unlocked_Text", kCentre, {0.0f, 14.0f}, {440.0f, 60.0f}, "", 26);
    W::MakeButton(scene, *box, "Button_UnlockedOk", kBottom, {0.0f, 24.0f}, {180.0f, 54.0f}, "GREAT!",
                  W::kGood, 24, OnMenu(menu, [](MainMenuManager& m) { m.CloseUnlockedPanel(); }));
    menu->UnlockedCharacterPanel = p.unlocked;
}

// Uses a plain stretched object instead of Window, as it needs no box or backdrop. The fill has an
// alpha of 1, so the menu doesn't show through. The bar, text and panel go to p.panels, which must
// already be set, since it is dereferenced unchecked.
void MainMenuScene::BuildLoading(Parts& p) {
    engine::Scene& scene = p.scene;
    p.loading = W::Stretch(scene, *p.canvas, "LoadingPanel", 0.0f, false);
    W::Fill(*p.loading, Color(0.06f, 0.08f, 0.12f, 1.0f));
    W::Caption(scene, *p.loading, "Loading_Title", kCentre, {0.0f, 60.0f}, {600.0f, 70.0f}, "RUZO", 56,
               TextAnchor::MiddleCenter, W::kGold);
    engine::Slider* bar =
        W::MakeSlider(scene, *p.loading, "LoadingBar", kCentre, {0.0f, -10.0f}, {620.0f, 26.0f}, W::kPlay);
    // The slider serves as a progress display here, so the player must not be able to drag it.
    bar->interactable = false;
    p.panels->loadingBar = bar;
    p.panels->loadingText =
        W::Caption(scene, *p.loading, "LoadingText", kCentre, {0.0f, -56.0f}, {400.0f, 36.0f},
                   "Loading... 0%", 22, TextAnchor::MiddleCenter, W::kDimText);
    p.panels->loadingPanel = p.loading;
}

}  // namespace content
