// The main-menu scene builder. Sections: Build (the canvas, the managers and the order of everything);
// the header; the home, offers and start panels; the keyboard layers. The character panel and its showcase
// are in MainMenuSceneCharacters.cpp, the windows (profile, settings, daily reward, shop messages, loading)
// in MainMenuSceneWindows.cpp.

#include "content/MainMenuScene.h"

#include <string>

#include "content/MainMenuSceneParts.h"
#include "content/MainMenuWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frontend/CurvedVerticalScroll2D.h"
#include "frontend/DailyRewardManager.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuCanvasFit.h"
#include "frontend/MenuKeyboard.h"
#include "frontend/MenuOffer.h"
#include "frontend/MusicManager.h"
#include "frontend/PanelManager.h"
#include "frontend/RandomPopup.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using W = MainMenuWidgets;

namespace {

constexpr float kBannerBand = MainMenuScene::Parts::kBannerBand;
constexpr float kHeaderHeight = MainMenuScene::Parts::kHeaderHeight;
constexpr float kPanelTop = MainMenuScene::Parts::kPanelTop;

// Anchors are fractions of the parent with y pointing up, so an offset from a top anchor is
// negative to go down and one from a bottom anchor is positive to go up.
const Vector2 kCentre(0.5f, 0.5f);
const Vector2 kTop(0.5f, 1.0f);
const Vector2 kBottom(0.5f, 0.0f);
const Vector2 kTopLeft(0.0f, 1.0f);
const Vector2 kTopRight(1.0f, 1.0f);

// A panel of the sequence: the screen below the header.
GameObject* SequencePanel(engine::Scene& scene, GameObject& canvas, const std::string& name) {
    GameObject* panel = W::Stretch(scene, canvas, name);
    // The panel first fills the canvas; pulling its top edge down by kPanelTop then keeps its
    // contents clear of the title band and the header.
    panel->GetComponent<engine::RectTransform>()->SetOffsetMax({0.0f, -kPanelTop});
    return panel;
}

// Wraps an action on the menu manager as a button or key callback. Both the Ref and f are copied
// into the closure, so it may outlive the builder, and it does nothing once the manager is gone.
template <class F>
std::function<void()> OnMenu(MainMenuManager* menu, F f) {
    engine::Ref<MainMenuManager> ref(menu);
    return [ref, f] {
        if (MainMenuManager* m = ref.get()) f(*m);
    };
}

// The same wrapper for actions on the panel sequence, such as NextPanel and BackPanel.
template <class F>
std::function<void()> OnPanels(PanelManager* panels, F f) {
    engine::Ref<PanelManager> ref(panels);
    return [ref, f] {
        if (PanelManager* p = ref.get()) f(*p);
    };
}

}  // namespace

// Loads the data, creates the canvas with its managers, then lets each part builder add to the
// shared Parts. The order matters: the managers must exist before callbacks are bound to them,
// BuildShowcase fills the character records that BuildCharacters goes through, and BuildKeyboard
// reads the panels and first controls that the others leave in Parts.
void MainMenuScene::Build(engine::Scene& scene) {
    engine::Engine::ConstructionScope batch;
    Parts p(scene);
    p.content = MenuContent::Load();
    p.roster = ShowcaseRoster::Load();
    // A missing table is only logged: the menu is still built, and the Find calls below run on a
    // table with nothing loaded.
    if (auto text = engine::Resources::LoadText("sounds/MenuSounds"))
        p.sounds.Load(*text, "MenuSounds");
    else
        engine::Debug::LogWarning(
            "MainMenu: the sound table \"sounds/MenuSounds\" is missing; no menu sounds");

    // The music player is created with the menu and lives on (a later visit's copy destroys itself).
    MusicManager::Create(scene);

    p.canvas = scene.CreateGameObject("MenuCanvas");
    auto* canvas = p.canvas->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1024.0f, 576.0f};
    canvas->matchWidthOrHeight = 1.0f;
    p.canvas->AddComponent<MenuCanvasFit>();  // the whole 16:9 layout on any screen shape
    p.canvas->AddComponent<engine::EventSystem>();
    p.menu = p.canvas->AddComponent<MainMenuManager>();
    p.panels = p.canvas->AddComponent<PanelManager>();
    p.keyboard = p.canvas->AddComponent<MenuKeyboard>();
    // The sounds are looked up here by name, so the table has to be loaded before this point.
    p.menu->BG = p.sounds.Find("MenuBG");
    p.menu->ButtonClickSFX = p.sounds.Find("MenuButtonClick");
    p.menu->UnlockSFX = p.sounds.Find("MenuUnlock");
    p.menu->RateUsLink = p.content.links.RateUs;
    p.menu->MoreGamesLink = p.content.links.MoreGames;
    p.menu->PrivacyLink = p.content.links.Privacy;
    for (const MenuContent::Avatar& a : p.content.avatars)
        p.menu->ProfileImage.push_back({a.name, Color(a.color[0], a.color[1], a.color[2], a.color[3])});

    // Drawing order is building order: the title band, the header, the panels, then the windows above them.
    GameObject* band = W::Rect(scene, *p.canvas, "TitleBand", kTop, {0.0f, 0.0f}, {4096.0f, kBannerBand});
    // The band is 4096 units wide, four times the reference width, so it still reaches both edges
    // on a screen much wider than 16:9.
    W::Fill(*band, Color(0.10f, 0.13f, 0.19f, 1.0f), false);
    W::Caption(scene, *band, "TitleBand_Text", kCentre, {0.0f, 0.0f}, {600.0f, 60.0f}, "★  RUZO  ★", 40,
               TextAnchor::MiddleCenter, Color(0.30f, 0.36f, 0.48f, 1.0f));
    BuildHeader(p);

    p.panels->gameplayScene = p.content.gameplayScene;
    p.panels->fallbackScene = p.content.fallbackScene;
    // At this point the entries carry only what the content says; their panelObject is filled in
    // below, once the panels are built.
    std::vector<PanelData> sequence = p.content.PanelList();
    BuildHome(p);
    BuildShowcase(p);
    BuildCharacters(p);
    BuildOffers(p);
    BuildStart(p);
    // The two arrays are matched by index, so a new panel needs an entry in both and a higher loop
    // bound. They are set up after the four builders, because p.home and the others get their
    // values there.
    GameObject* byName[] = {p.home, p.characters, p.offers, p.start};
    const char* names[] = {"Home", "Characters", "Offers", "Start"};
    // The content names the panels; each name picks one of the four built here (an unknown one is skipped).
    std::vector<PanelData> panels;
    // The sequence keeps the order of the content, not the order of building. For example, Home,
    // Garage, Start gives two panels, Home and Start, and a warning for Garage. A name listed
    // twice gives two entries that share one object.
    for (PanelData& data : sequence) {
        GameObject* object = nullptr;
        for (int i = 0; i < 4; ++i)
            if (data.panelName == names[i]) object = byName[i];
        if (object == nullptr) {
            engine::Debug::LogWarning("MainMenu: there is no panel \"" + data.panelName +
                                      "\"; it is left out");
            continue;
        }
        data.panelObject = object;
        panels.push_back(std::move(data));
    }
    // Replaces the manager's list in one go, so it holds only entries that have an object.
    p.panels->panels = std::move(panels);

    BuildProfile(p);
    BuildSettings(p);
    BuildDailyReward(p);
    BuildShopWindows(p);
    BuildLoading(p);
    // Has to stay last: it takes the window objects and first controls from Parts as plain
    // pointers, and the focus frame it creates must come after all the panels to be drawn above
    // them.
    BuildKeyboard(p);
}

// Builds the strip under the title band, directly on the canvas and not in a panel, so it stays
// while the sequence moves from one panel to the next. The picture, name and cash widgets are
// handed to the menu manager, which has to exist already.
void MainMenuScene::BuildHeader(Parts& p) {
    engine::Scene& scene = p.scene;
    MainMenuManager* menu = p.menu;
    // Measured down from the top edge: the height of the band plus a gap of 8. The header's
    // widgets share it, which keeps them in one row.
    const float y = -kBannerBand - 8.0f;

    // The button's own caption is empty because the avatar and the name are added as its children.
    engine::Button* profile =
        W::MakeButton(scene, *p.canvas, "Button_Profile", kTopLeft, {24.0f, y}, {260.0f, kHeaderHeight}, "",
                      W::kPlain, 20, OnMenu(menu, [](MainMenuManager& m) { m.ProfilePanelOpen(); }));
    GameObject* pic =
        W::Rect(scene, profile->gameObject(), "ProfilePic", {0.0f, 0.5f}, {6.0f, 0.0f}, {40.0f, 40.0f});
    menu->ProfilePic = W::Fill(*pic, Color::white(), false);
    menu->ProfileName =
        W::Caption(scene, profile->gameObject(), "ProfileName", {0.0f, 0.5f}, {56.0f, 0.0f}, {196.0f, 40.0f},
                   MainMenuManager::kDefaultName, 22, TextAnchor::MiddleLeft);

    GameObject* cash = W::Rect(scene, *p.canvas, "CashPill", kTopRight, {-24.0f, y}, {190.0f, kHeaderHeight});
    W::Fill(*cash, Color(0.07f, 0.09f, 0.13f, 0.95f));
    W::Caption(scene, *cash, "CashSign", {0.0f, 0.5f}, {14.0f, 0.0f}, {24.0f, 44.0f}, "$", 26,
               TextAnchor::MiddleLeft, W::kGold);
    menu->CashTxt = W::Caption(scene, *cash, "CashTxt", {0.0f, 0.5f}, {40.0f, 0.0f}, {140.0f, 44.0f}, "0", 26,
                               TextAnchor::MiddleLeft, W::kGold);
    // Copied to a local so that the callback holds the number itself; p belongs to Build and is
    // gone when the button is pressed. The caption and the reward use the same value: 500 shows "▶
    // +500 $" and calls CashByAd(500).
    const int cashByAd = p.content.cashByAd;
    // The offset of -226 is the cash pill's -24 less its width of 190 and a gap of 12; widening
    // the pill means moving this button too.
    W::MakeButton(scene, *p.canvas, "Button_CashVideo", kTopRight, {-226.0f, y}, {150.0f, kHeaderHeight},
                  "▶ +" + std::to_string(cashByAd) + " $", W::kVideo, 20,
                  OnMenu(menu, [cashByAd](MainMenuManager& m) { m.CashByAd(cashByAd); }));
}

// Builds the first screen. Unlike the other three panels of the sequence, it is not switched off
// here.
void MainMenuScene::BuildHome(Parts& p) {
    engine::Scene& scene = p.scene;
    MainMenuManager* menu = p.menu;
    p.home = SequencePanel(scene, *p.canvas, "Panel_Home");
    W::Caption(scene, *p.home, "Home_Title", kTop, {0.0f, -4.0f}, {700.0f, 72.0f}, "RUZO", 64,
               TextAnchor::MiddleCenter, W::kGold)
        ->fontStyle = engine::FontStyle::Bold;
    W::Caption(scene, *p.home, "Home_Subtitle", kTop, {0.0f, -74.0f}, {700.0f, 28.0f},
               "the open city is yours", 20, TextAnchor::MiddleCenter, W::kDimText);
    // PLAY only asks for the next panel, so what follows Home is decided by the sequence set up in
    // Build.
    engine::Button* play =
        W::MakeButton(scene, *p.home, "Button_Play", kCentre, {0.0f, 4.0f}, {300.0f, 76.0f}, "PLAY", W::kPlay,
                      38, OnPanels(p.panels, [](PanelManager& m) { m.NextPanel(); }));
    // The label is a child that MakeButton created, so it is reached through the children to make
    // it bold.
    play->gameObject().GetComponentInChildren<engine::Text>()->fontStyle = engine::FontStyle::Bold;
    p.homeFirst = &play->gameObject();
    W::MakeButton(scene, *p.home, "Button_DailyReward", kCentre, {-126.0f, -86.0f}, {240.0f, 54.0f},
                  "DAILY REWARD", W::kGood, 22, OnMenu(menu, [](MainMenuManager& m) { m.OpenDaiyReward(); }));
    W::MakeButton(scene, *p.home, "Button_Settings", kCentre, {126.0f, -86.0f}, {240.0f, 54.0f}, "SETTINGS",
                  W::kPlain, 22, OnMenu(menu, [](MainMenuManager& m) { m.OpenSetting(); }));
    W::MakeButton(scene, *p.home, "Button_RateUs", kBottom, {-180.0f, 14.0f}, {160.0f, 40.0f}, "RATE US",
                  W::kPlain, 17, OnMenu(menu, [](MainMenuManager& m) { m.RateUs(); }));
    W::MakeButton(scene, *p.home, "Button_MoreGames", kBottom, {0.0f, 14.0f}, {160.0f, 40.0f}, "MORE GAMES",
                  W::kPlain, 17, OnMenu(menu, [](MainMenuManager& m) { m.MoreGames(); }));
    W::MakeButton(scene, *p.home, "Button_Privacy", kBottom, {180.0f, 14.0f}, {160.0f, 40.0f}, "PRIVACY",
                  W::kPlain, 17, OnMenu(menu, [](MainMenuManager& m) { m.PrivacyPolicy(); }));
}

// Builds one box per offer of the content, all in the same central place, and registers each with
// the RandomPopup on the panel. The box carries a MenuOffer with the terms, and its two buttons
// act on that component.
void MainMenuScene::BuildOffers(Parts& p) {
    engine::Scene& scene = p.scene;
    p.offers = SequencePanel(scene, *p.canvas, "Panel_Offers");
    // Built switched off: RandomPopup picks an offer each time the panel is shown (and must not at build).
    p.offers->SetActive(false);
    auto* popup = p.offers->AddComponent<RandomPopup>();
    for (std::size_t i = 0; i < p.content.popups.size(); ++i) {
        const MenuContent::Popup& entry = p.content.popups[i];
        // Object names count from 1 while the list counts from 0: the first offer becomes
        // "Popup_1" with "Button_TakeOffer_1".
        const std::string id = std::to_string(i + 1);
        GameObject* box = W::Rect(scene, *p.offers, "Popup_" + id, kCentre, {0.0f, 0.0f}, {580.0f, 320.0f});
        W::Fill(*box, W::kWindowEdge);
        // The border is the outer box showing around an inner one inset by 3 units: 580 x 320
        // outside leaves 574 x 314 for the contents.
        GameObject* inner = W::Stretch(scene, *box, "Popup_" + id + "_Inner", 3.0f);
        W::Fill(*inner, W::kWindow);
        W::Caption(scene, *inner, "Popup_" + id + "_Title", kTop, {0.0f, -18.0f}, {520.0f, 44.0f},
                   entry.title, 32, TextAnchor::MiddleCenter, W::kGold);
        W::Caption(scene, *inner, "Popup_" + id + "_Text", kCentre, {0.0f, 20.0f}, {500.0f, 120.0f},
                   entry.text, 21, TextAnchor::MiddleCenter);
        auto* offer = box->AddComponent<MenuOffer>();
        offer->key = entry.key;
        // Only the exact text "character" gives a character; any other text counts as cash.
        offer->reward = entry.reward == "character" ? MenuOffer::Reward::Character : MenuOffer::Reward::Cash;
        offer->amount = entry.amount;
        offer->character = entry.character;
        // Made anew in each pass, so each pair of buttons is tied to its own offer.
        engine::Ref<MenuOffer> ref(offer);
        W::MakeButton(scene, *inner, "Button_TakeOffer_" + id, kBottom, {-130.0f, 22.0f}, {240.0f, 58.0f},
                      "▶ WATCH VIDEO", W::kVideo, 22, [ref] {
                          if (MenuOffer* o = ref.get()) o->Take();
                      });
        W::MakeButton(scene, *inner, "Button_NoThanks_" + id, kBottom, {140.0f, 22.0f}, {200.0f, 58.0f},
                      "NO THANKS", W::kPlain, 22, [ref] {
                          if (MenuOffer* o = ref.get()) o->Decline();
                      });
        // Boxes and keys are matched by position, so both lists must grow together, once per
        // offer.
        popup->popups.push_back(box);
        popup->popupKeys.push_back(entry.key);
    }
}

// Builds the last step before the game, switched off until the sequence reaches it. START and BACK
// both act on the panel manager, not on the menu manager.
void MainMenuScene::BuildStart(Parts& p) {
    engine::Scene& scene = p.scene;
    p.start = SequencePanel(scene, *p.canvas, "Panel_Start");
    p.start->SetActive(false);
    GameObject* box = W::Rect(scene, *p.start, "Start_Box", kCentre, {0.0f, 10.0f}, {580.0f, 300.0f});
    W::Fill(*box, W::kWindowEdge);
    GameObject* inner = W::Stretch(scene, *box, "Start_Inner", 3.0f);
    W::Fill(*inner, W::kWindow);
    W::Caption(scene, *inner, "Start_Title", kTop, {0.0f, -18.0f}, {520.0f, 44.0f}, "FREE ROAM", 34,
               TextAnchor::MiddleCenter, W::kGold);
    W::Caption(scene, *inner, "Start_Text", kCentre, {0.0f, 30.0f}, {500.0f, 100.0f},
               "Explore the city on foot or take any vehicle. Follow the objectives for cash.", 21);
    engine::Button* start =
        W::MakeButton(scene, *inner, "Button_Start", kBottom, {0.0f, 24.0f}, {300.0f, 70.0f}, "START",
                      W::kPlay, 34, OnPanels(p.panels, [](PanelManager& m) { m.LoadGameplay(); }));
    p.startFirst = &start->gameObject();
    W::MakeButton(scene, *p.start, "Button_StartBack", kBottom, {0.0f, 12.0f}, {160.0f, 44.0f}, "‹ BACK",
                  W::kPlain, 20, OnPanels(p.panels, [](PanelManager& m) { m.BackPanel(); }));
}

// Registers one keyboard layer for each panel and window: its root, what Escape does there, and
// where the focus begins. Every root and first control must have been built before this runs.
void MainMenuScene::BuildKeyboard(Parts& p) {
    MenuKeyboard* keys = p.keyboard;
    // A null escape leaves the layer without an action for that key, and a null first leaves it
    // without a fixed first control. The optional pick works out the control when it is called,
    // for layers where the right one changes while the menu runs.
    auto add = [keys](GameObject* root, std::function<void()> escape, GameObject* first,
                      std::function<engine::Selectable*()> pick = nullptr) {
        MenuKeyboard::Layer layer;
        layer.root = root;
        layer.onEscape = std::move(escape);
        if (first != nullptr) layer.first = first->GetComponent<engine::Selectable>();
        layer.pick = std::move(pick);
        keys->layers.push_back(std::move(layer));
    };
    auto back = OnPanels(p.panels, [](PanelManager& m) { m.BackPanel(); });
    MainMenuManager* menu = p.menu;
    // Bottom first: the panels of the sequence, then the windows in the order they can stack.
    add(p.home, nullptr, p.homeFirst);
    engine::Ref<MainMenuManager> menuRef(menu);
    // BACK's action doubles as Escape. Besides the fixed first card there is a pick, since the
    // character shown changes with each selection.
    add(p.characters, back, p.charactersFirst, [menuRef]() -> engine::Selectable* {
        // The card of the character shown.
        MainMenuManager* m = menuRef.get();
        CurvedVerticalScroll2D* list = m != nullptr ? m->characterList.get() : nullptr;
        // The index must lie within the list: with 5 cards, 0 to 4 pass, while -1 and 5 give null.
        // An empty list gives null for every index.
        if (list == nullptr || m->currentcharacterIndex < 0 ||
            m->currentcharacterIndex >= static_cast<int>(list->items.size()))
            return nullptr;
        engine::RectTransform* card = list->items[static_cast<std::size_t>(m->currentcharacterIndex)].get();
        return card != nullptr ? card->gameObject().GetComponent<engine::Selectable>() : nullptr;
    });
    // No first control is named, because which offer is visible is only settled when the panel is
    // shown.
    add(p.offers, back, nullptr);
    add(p.start, back, p.startFirst);
    add(p.profile, OnMenu(menu, [](MainMenuManager& m) { m.OnProfileCross(); }), p.profileFirst);
    add(p.settings, OnMenu(menu, [](MainMenuManager& m) { m.CloseSetting(); }), p.settingsFirst);
    add(p.dailyReward, OnMenu(menu, [](MainMenuManager& m) { m.CloseDailyReward(); }), nullptr, [] {
        // The card that can be claimed now, else the way out.
        DailyRewardManager* d = DailyRewardManager::Instance.get();
        // currentDay counts from 0 and is used directly as an index, so with 7 buttons a value of
        // 7 gives null. The casts are needed because this lambda names no return type, and all its
        // returns must then agree on one.
        if (d == nullptr || d->currentDay < 0 || d->currentDay >= static_cast<int>(d->rewardButtons.size()))
            return static_cast<engine::Selectable*>(nullptr);
        return static_cast<engine::Selectable*>(
            d->rewardButtons[static_cast<std::size_t>(d->currentDay)].get());
    });
    add(
        p.congratulations,
        [] {
            // The daily reward manager is looked up at the key press and not captured, so the key
            // does nothing if there is none by then.
            if (DailyRewardManager* d = DailyRewardManager::Instance.get()) d->TapToContinue();
        },
        nullptr);
    add(p.notEnoughCash, OnMenu(menu, [](MainMenuManager& m) { m.CloseNotEnoughCashPanel(); }), nullptr);
    add(p.unlocked, OnMenu(menu, [](MainMenuManager& m) { m.CloseUnlockedPanel(); }), nullptr);
    // Neither an Escape action nor a first control: the keyboard has no way out of loading from
    // here.
    add(p.loading, nullptr, nullptr);
    // Created on the canvas after everything else, so the frame is drawn over whichever control
    // has the focus.
    keys->focusFrame = W::FocusFrame(p.scene, *p.canvas);
}

}  // namespace content
