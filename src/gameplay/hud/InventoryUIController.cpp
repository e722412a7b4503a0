/*
 * Runs the character shop inside the inventory panel and builds its controls. Clicking an entry
 * records it as the current character and shows the controls that match its ownership; SELECT, BUY
 * and the video unlock then act on that record. Buying and a completed video first store the
 * unlock, then go through SwitchToCharacter, as selecting does. The unlock and the switch are
 * static and look up the player, bike, panel and HUD when they run, so they also work where some
 * of these are absent. Ownership lives in ShopSave, while cash and the chosen character are taken
 * from the player controller or, without one, from PlayerSave.
 */
#include "gameplay/hud/InventoryUIController.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/MenuSdk.h"
#include "frontend/ShopSave.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MetroSandbox {

engine::Ref<InventoryUIController> InventoryUIController::Instance;

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

// The HUD's click sound, when the HUD exists.
void Click() {
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->ButtonClick();
}

// Loads the shop data for this index, sets its flag and writes it back; SwitchToCharacter does not
// store ownership, so the unlock paths call this first.
void StoreUnlocked(int index) {
    ShopSave shop = ShopSave::Load({index});
    shop.characterUnlocked[index] = true;
    shop.Save();
}

}  // namespace

void InventoryUIController::Awake() {
    if (!Instance) Instance = this;
}

void InventoryUIController::ShowWeaponIcon(bool melee) {
    if (MeleeIcon) MeleeIcon->SetActive(melee);
    if (BulletIcon) BulletIcon->SetActive(!melee);
}

// Index 0 returns before the store is read. Other indices are not checked against the roster here,
// so callers that go on to index `characters` must test ValidIndex themselves.
bool InventoryUIController::IsUnlocked(int index) {
    // The first character is always available, written or not.
    return index == 0 || ShopSave::Load({index}).IsUnlocked(index);
}

// The free character and weapon 0 are written to the store before anything is drawn. The controls
// and previews are then hidden, so an empty roster leaves a blank shop; otherwise entry 0 is
// opened through the normal click path, click sound included.
void InventoryUIController::OnEnable() {
    ShopSave shop = ShopSave::Load({0});
    shop.characterUnlocked[0] = true;
    shop.weaponUnlocked[0] = true;
    shop.Save();
    ResetUICharacter();
    DisableAllPreviews();
    if (!characters.empty()) OnCharacterClicked(0);
}

void InventoryUIController::ResetUICharacter() {
    Show(SelectCharacterButton, false);
    Show(BuyCharacterButton, false);
    Show(RewardCharacterButton, false);
    Show(PriceCharacterPanel, false);
}

void InventoryUIController::DisableAllPreviews() {
    for (const InventoryCharacterData& c : characters) {
        Show(c.previewObject, false);
        Show(c.Selector, false);
    }
}

void InventoryUIController::OnCharacterClicked(int index) {
    Click();
    // An invalid index leaves the previous selection and its preview as they were, because nothing
    // is changed before this test.
    if (!ValidIndex(index)) return;
    currentCharacterIndex = index;
    // Hiding every preview and highlight first means the last clicked entry needs no tracking, and
    // a single pair is visible afterwards.
    DisableAllPreviews();
    const InventoryCharacterData& c = characters[static_cast<std::size_t>(index)];
    Show(c.previewObject, true);
    Show(c.Selector, true);
    const bool owned = IsUnlocked(index);
    // One flag drives all four controls, so SELECT and the purchase group are never shown
    // together. The price text is rewritten only for a character still locked.
    Show(SelectCharacterButton, owned);
    Show(BuyCharacterButton, !owned);
    Show(RewardCharacterButton, !owned);
    Show(PriceCharacterPanel, !owned);
    if (!owned && PriceCharacterText) PriceCharacterText->text = std::to_string(c.price);
}

// Does not check ownership or range: callers must have done so, or have just stored the unlock.
void InventoryUIController::SwitchToCharacter(int index) {
    if (HeroController* hero = HeroController::instance.get()) {
        // The order matters: the scale and camera are saved while the old character is still
        // selected, and loaded only once the new index is set. Swapping these steps would mix up
        // the two characters' values. The slider is set up last, from the state after loading.
        hero->SaveScaleAndCamera();
        hero->SelectCharacterIndex(index);
        hero->LoadScaleAndCamera();
        hero->InitializeScaleSlider();
    } else {
        // No player in this scene: the choice still holds for the next one.
        PlayerSave save = PlayerSave::Load();
        save.SelectedCharacter = index;
        save.Save();
    }
    // A bike being ridden shows the new character as its rider.
    if (MotoDyn::MotoDynController* bike = MotoDyn::MotoDynController::Instance.get())
        bike->SelectCharacterIndex(index);
    if (InventoryUIController* ui = Instance.get()) ui->ResetUICharacter();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) {
        if (engine::GameObject* panel = hud->Panel_Inventory.get()) panel->SetActive(false);
    }
    // Runs whether or not a HUD, panel or player was found, so no path through the switch leaves
    // the game paused.
    engine::Time::timeScale = 1.0f;
}

void InventoryUIController::SelectCharacter() {
    Click();
    // Before any click currentCharacterIndex is -1, which ValidIndex rejects. Ownership is tested
    // again here instead of relying on the button being hidden.
    if (!ValidIndex(currentCharacterIndex) || !IsUnlocked(currentCharacterIndex)) return;
    SwitchToCharacter(currentCharacterIndex);
}

void InventoryUIController::BuyCharacter() {
    Click();
    if (!ValidIndex(currentCharacterIndex)) return;
    // A local copy, so the payment, the unlock, the switch and the event all concern the same
    // character.
    const int index = currentCharacterIndex;
    if (IsUnlocked(index)) return;  // owned: nothing to buy
    const int price = characters[static_cast<std::size_t>(index)].price;
    HeroController* hero = HeroController::instance.get();
    // With a player in the scene its Coin is the balance, otherwise the saved GameCash is. The
    // charge below must use the same source as this check, or the price would be tested against
    // one balance and taken from another.
    const int cash = hero != nullptr ? hero->Coin : PlayerSave::Load().GameCash;
    // Exactly enough is accepted: at a price of 500, a balance of 499 shows the warning and 500
    // buys, leaving 0. Returning here keeps both the cash and the unlock untouched.
    if (cash < price) {
        if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
            hud->Show_Warning("Not enough coins!");
        return;
    }
    if (hero != nullptr) {
        // UpdateCoin is given a change, not a new total, hence the minus sign.
        hero->UpdateCoin(-price);
    } else {
        PlayerSave save = PlayerSave::Load();
        save.GameCash -= price;
        save.Save();
    }
    StoreUnlocked(index);
    SwitchToCharacter(index);
    MenuSdk::Get().LogEvent("Character_Unlock_Gameplay_ByCash" + std::to_string(index));
}

void InventoryUIController::UnlockByVideo(int index, const std::string& subPlacement,
                                          const std::string& eventName) {
    // Only negative numbers are refused, since a static call has no roster to compare the upper
    // end with. Callers that have a panel test ValidIndex first.
    if (index < 0) return;
    if (IsUnlocked(index)) {
        engine::Debug::Log(
            fmt::format("InventoryUIController: character {} is owned; no video offered", index));
        return;
    }
    // The callback captures the index and its own copy of eventName, and no panel pointer, so it
    // stays valid if the panel is gone or the caller's string has ended by the time the video
    // completes. The unlock is stored before the switch, so the character is owned once it becomes
    // the chosen one.
    RequestRewardedVideo(subPlacement, [index, eventName] {
        StoreUnlocked(index);
        SwitchToCharacter(index);
        MenuSdk::Get().LogEvent(eventName + std::to_string(index));
    });
}

void InventoryUIController::RewardUnlockCharacter() {
    Click();
    if (!ValidIndex(currentCharacterIndex)) return;
    UnlockByVideo(currentCharacterIndex, "Character_RV", "Character_Unlock_Gameplay_ByRV");
}

// Takes its character from the argument and leaves currentCharacterIndex alone, so the entry
// selected in the panel does not change. It still needs a filled roster, unlike UnlockByVideo.
void InventoryUIController::RewardUnlockCharacterIndex(int index) {
    Click();
    if (!ValidIndex(index)) return;
    UnlockByVideo(index, "Character_RV_Gameplay", "Character_Unlock_Gameplay_ByRV");
}

void InventoryUIController::BuildCharacterRow(engine::GameObject& panel,
                                              const std::vector<std::string>& names,
                                              const std::vector<std::vector<float>>& colours,
                                              const std::vector<int>& prices) {
    engine::Engine::ConstructionScope batch;
    engine::Scene* scene = panel.scene();
    // Makes a child of the given size whose centre lies at (x, y) from the parent's centre, in the
    // parent's layer. A colour with alpha 0 means no Image is added, which is how the plain
    // containers and labels are made.
    auto make = [&](engine::GameObject& parent, const std::string& objectName, float x, float y, float w,
                    float h, const engine::Color& colour, bool active = true) {
        // Uses the panel's own scene when it has one; otherwise the object is made through the
        // general Create.
        engine::GameObject* object =
            scene ? scene->CreateGameObject(objectName) : engine::GameObject::Create(objectName);
        object->layer = parent.layer;
        object->transform().SetParent(&parent.transform(), false);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({w, h});
        rect->SetAnchoredPosition({x, y});
        if (colour.a > 0.0f) object->AddComponent<engine::Image>()->color = colour;
        if (!active) object->SetActive(false);
        return object;
    };
    auto label = [&](engine::GameObject& parent, const std::string& text, int size) {
        engine::GameObject* object =
            make(parent, parent.name + "_Label", 0, 0, 0, 0, engine::Color(0, 0, 0, 0));
        auto* rect = object->GetComponent<engine::RectTransform>();
        // Replaces the centred zero-size rectangle from `make`: anchors at opposite corners with
        // no size delta make the label cover its parent, whatever the parent's size.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        auto* t = object->AddComponent<engine::Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = engine::TextAnchor::MiddleCenter;
        // The text covers the whole button, so it must not take the pointer, or it would be hit in
        // place of the button's image.
        t->raycastTarget = false;
        return t;
    };
    engine::Ref<InventoryUIController> self(this);
    // Adds a button whose handler holds its own copies of `self` and `call`. The locals of this
    // method are gone by the time of a click, so neither may be captured by reference in the inner
    // lambda.
    auto wire = [&self](engine::GameObject* object, auto call) {
        object->AddComponent<engine::Button>()->onClick.AddListener([self, call] {
            if (InventoryUIController* ui = self.get()) call(*ui);
        });
        return object;
    };
    // On the HUD's inventory card, around its rows: the shown character's preview right of the "in hand"
    // line, the entries between that line and the weapon slots, and the price, BUY and the video unlock (or
    // SELECT) between the slots and CLOSE.
    CharactersPanel = make(panel, "CharactersPanel", 0, 0, 760, 400, engine::Color(0, 0, 0, 0));
    // The containers are built from the outside in, because each `make` call dereferences the
    // parent assigned before it.
    CharacterButtons = make(*CharactersPanel, "CharacterButtons", 0, 56, 620, 40, engine::Color(0, 0, 0, 0));
    CharacterPreviews =
        make(*CharactersPanel, "CharacterPreviews", 250, 102, 220, 40, engine::Color(0, 0, 0, 0));
    const std::size_t count = names.size();
    const float width = 130.0f, gap = 10.0f;
    // Centre of the first entry in a centred row. Four names take 4 * 130 + 3 * 10 = 550 units, so
    // left is -275 + 65 = -210 and the entries stand at -210, -70, 70 and 210.
    const float left =
        -(static_cast<float>(count) * width + static_cast<float>(count - 1) * gap) * 0.5f + width * 0.5f;
    // Starts the roster afresh, so that a list position always equals the character number its
    // button passes on.
    characters.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        // A missing colour, or one with fewer than three parts, becomes light grey, which keeps
        // c[0] to c[2] in range. The reference prolongs the life of the temporary vector the
        // conditional yields.
        const auto& c =
            i < colours.size() && colours[i].size() >= 3 ? colours[i] : std::vector<float>{0.7f, 0.7f, 0.7f};
        const float x = left + static_cast<float>(i) * (width + gap);
        // At 138 x 44 around a button of 130 x 36, the highlight sticks out by 4 units on every
        // side. It starts hidden until its entry is clicked.
        engine::GameObject* selector = make(*CharacterButtons, "CharacterSelector_" + std::to_string(i), x, 0,
                                            width + 8, 44, engine::Color(1.0f, 0.82f, 0.25f, 1.0f), false);
        engine::GameObject* button = make(*CharacterButtons, "CharacterButton_" + std::to_string(i), x, 0,
                                          width, 36, engine::Color(0.25f, 0.3f, 0.42f, 1.0f));
        label(*button, names[i], 20);
        wire(button, [index](InventoryUIController& ui) { ui.OnCharacterClicked(index); });
        // All previews share one spot, which works because OnCharacterClicked hides every one
        // before showing its own.
        engine::GameObject* preview = make(*CharacterPreviews, "CharacterPreview_" + std::to_string(i), 0, 0,
                                           220, 40, engine::Color(c[0], c[1], c[2], 1.0f), false);
        label(*preview, names[i], 20);
        // The initialisers follow the member order of InventoryCharacterData: index, price,
        // preview, highlight. A name without a matching price gets 0.
        characters.push_back({index, i < prices.size() ? prices[i] : 0, preview, selector});
    }
    // SELECT overlaps the purchase controls at the same height, which is harmless as ownership
    // shows one or the other. Like them it is built hidden, and OnCharacterClicked reveals what
    // applies.
    SelectCharacterButton = wire(make(*CharactersPanel, "Button_SelectCharacter", 0, -86, 260, 44,
                                      engine::Color(0.22f, 0.62f, 0.32f, 1.0f), false),
                                 [](InventoryUIController& ui) { ui.SelectCharacter(); });
    label(*SelectCharacterButton, "SELECT", 22);
    // The purchase row runs from -215 to -85 for the price, -70 to 60 for BUY and 75 to 225 for
    // the video unlock, leaving gaps of 15; changing one width means moving its neighbours.
    PriceCharacterPanel = make(*CharactersPanel, "PriceCharacterPanel", -150, -86, 130, 44,
                               engine::Color(0.07f, 0.09f, 0.13f, 1.0f), false);
    // The "0" is only a starting text: clicking a locked entry writes its price here in the same
    // call that shows the panel.
    PriceCharacterText = label(*PriceCharacterPanel, "0", 22);
    BuyCharacterButton = wire(make(*CharactersPanel, "Button_BuyCharacter", -5, -86, 130, 44,
                                   engine::Color(0.95f, 0.55f, 0.15f, 1.0f), false),
                              [](InventoryUIController& ui) { ui.BuyCharacter(); });
    label(*BuyCharacterButton, "BUY", 22);
    RewardCharacterButton = wire(make(*CharactersPanel, "Button_RewardCharacter", 150, -86, 150, 44,
                                      engine::Color(0.52f, 0.33f, 0.82f, 1.0f), false),
                                 [](InventoryUIController& ui) { ui.RewardUnlockCharacter(); });
    label(*RewardCharacterButton, "▶ FREE", 22);
}

}  // namespace MetroSandbox
