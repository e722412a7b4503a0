#pragma once
// InventoryUIController: the character and weapon inventory panel of the gameplay HUD. One per scene,
// published as `Instance` on creation (the first live instance wins).
//
// It carries the two icons that the player controller toggles to show whether a melee weapon or a gun is
// equipped, and the character shop of the gameplay: one entry per character of the roster (in character-
// number order: the list position is the number of "CharacterUnlocked_" and of "SelectedCharacter"). Each
// time the panel opens, the first character is made available for good and entry 0 is shown. A click on an
// entry shows its preview and either SELECT (owned) or its price with BUY and the video unlock; every way of
// changing character ends in the switch: the player controller swaps the body (keeping the growth of the
// one it leaves), the panel closes and time runs again.
//
// A rewarded video goes out with placement GamePlay ("Character_RV", or "Character_RV_Gameplay" for an
// offer made by a CharacterTrigger in the world); only its completion unlocks, and no video is offered for a
// character already owned. The offer of the world works before the panel was ever opened (the panel's object
// starts hidden, so this component may not exist yet): UnlockByVideo does it without an instance. Analytics
// events go out through MenuSdk. Every reference may be empty; an operation skips what is missing. Main
// thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace MetroSandbox {

class InventoryUIController : public engine::Component {
public:
    struct InventoryCharacterData {
        int characterIndex = 0;  // informational
        int price = 0;
        engine::Ref<engine::GameObject> previewObject;
        engine::Ref<engine::GameObject> Selector;  // the highlight frame of its button
    };

    static engine::Ref<InventoryUIController> Instance;

    engine::Ref<engine::GameObject> MeleeIcon;
    engine::Ref<engine::GameObject> BulletIcon;

    std::vector<InventoryCharacterData> characters;
    engine::Ref<engine::GameObject> SelectCharacterButton;
    engine::Ref<engine::GameObject> BuyCharacterButton;
    engine::Ref<engine::GameObject> RewardCharacterButton;
    engine::Ref<engine::GameObject> PriceCharacterPanel;
    engine::Ref<engine::Text> PriceCharacterText;
    engine::Ref<engine::GameObject> CharacterPreviews;
    engine::Ref<engine::GameObject> CharacterButtons;
    engine::Ref<engine::GameObject> CharactersPanel;
    int currentCharacterIndex = -1;

    void Awake() override;
    void OnEnable() override;

    // Shows MeleeIcon (melee true) or BulletIcon, hiding the other.
    void ShowWeaponIcon(bool melee);

    void OnCharacterClicked(int index);
    // Plays the character clicked last (ignored before any click).
    void SelectCharacter();
    // Buys the character clicked last with the player's cash; not enough cash shows "Not enough coins!".
    void BuyCharacter();
    void RewardUnlockCharacter();
    void RewardUnlockCharacterIndex(int index);
    // Hides SELECT, BUY, the video unlock and the price.
    void ResetUICharacter();
    void DisableAllPreviews();

    // The video unlock of character `index` and the switch to it once the video completed; nothing for a
    // character already owned (the world's offer calls it when no panel exists yet).
    static void UnlockByVideo(int index, const std::string& subPlacement, const std::string& eventName);
    // The common end of select, buy and the video unlocks.
    static void SwitchToCharacter(int index);
    static bool IsUnlocked(int index);

    // Builds the character entries and their controls into `panel` (the HUD's inventory card), one per
    // character: `names`, `colours` (r, g, b) and `prices` in character-number order. For scene builders.
    void BuildCharacterRow(engine::GameObject& panel, const std::vector<std::string>& names,
                           const std::vector<std::vector<float>>& colours, const std::vector<int>& prices);

private:
    bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(characters.size()); }
};

}  // namespace MetroSandbox
