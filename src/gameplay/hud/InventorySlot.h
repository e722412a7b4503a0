#pragma once
// InventorySlot: one slot button of the inventory panel. Slot `slot` follows InventoryManager::Use: 0 to 6
// are the weapons of kAllWeapons (the bat, then Pistol1 ... Pistol6), 7 the medkit. A click calls
// InventoryManager::Instance->Use(slot). Whenever the slot is shown (the panel opens) it refreshes from the
// store: a weapon slot is interactable only while the weapon is owned and shows its spare rounds, the medkit
// slot only while there are medkits and shows how many. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace MetroSandbox {

class InventorySlot : public engine::Component {
public:
    int slot = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;

    void Start() override;
    void OnEnable() override;
    // Reads the store and updates the label and whether the button can be pressed.
    void Refresh();
    // The text a slot shows: "Bat", "Pistol 3\n40 ammo" (its spare rounds) or "Medkit\nx2".
    static std::string Caption(int slot);
    bool usable() const;

    // Builds the eight slot buttons in a row under `panel` (a UI object with a rectangle). For scene
    // builders.
    static void BuildRow(engine::GameObject& panel);

private:
    bool listening_ = false;
};

}  // namespace MetroSandbox
