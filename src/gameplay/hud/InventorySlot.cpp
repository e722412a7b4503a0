/*
 * Ties one inventory button to a slot number and redraws its caption and pressable state from the
 * stored amounts. BuildRow creates the objects and fills in their fields, Start attaches the click
 * handler, and both Start and OnEnable redraw through Refresh. A click is passed on to the
 * inventory manager, which does the actual equipping or healing. The slot keeps no amounts itself,
 * so a change made while it is visible appears only at the next Refresh.
 */
#include "gameplay/hud/InventorySlot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/HudButtonTint.h"
#include "gameplay/hud/HudWidgets.h"
#include "gameplay/hud/InventoryManager.h"
#include "gameplay/player/WeaponType.h"

namespace MetroSandbox {

namespace {
bool IsWeaponSlot(int slot) {
    return slot >= 0 && slot < InventoryManager::kMedkitSlot;
}
WeaponType SlotWeapon(int slot) {
    return kAllWeapons[static_cast<std::size_t>(slot)];
}
}  // namespace

void InventorySlot::Start() {
    // listening_ keeps the handler from being added twice, which would make one click call Use
    // twice and could spend two medkits.
    if (button && !listening_) {
        engine::Ref<InventorySlot> self(this);
        button->onClick.AddListener([self] {
            InventorySlot* s = self.get();
            // Looked up at click time rather than captured, so the manager need not exist yet when
            // the slot starts; a click with no manager does nothing.
            InventoryManager* inventory = InventoryManager::Instance.get();
            if (s && inventory) inventory->Use(s->slot);
        });
        listening_ = true;
    }
    Refresh();
}

void InventorySlot::OnEnable() {
    Refresh();
}

bool InventorySlot::usable() const {
    if (IsWeaponSlot(slot)) return InventoryManager::Owns(SlotWeapon(slot));
    if (slot == InventoryManager::kMedkitSlot) return InventoryManager::MedkitAmount() > 0;
    return false;
}

std::string InventorySlot::Caption(int slot) {
    if (IsWeaponSlot(slot)) {
        const WeaponType type = SlotWeapon(slot);
        if (!IsPistol(type)) return "Bat";
        // Counts from Pistol1, so it relies on the pistols having consecutive enumeration values:
        // Pistol3 lies 2 past Pistol1, and 2 + 1 gives 3.
        const int number = static_cast<int>(type) - static_cast<int>(WeaponType::Pistol1) + 1;
        return "Pistol " + std::to_string(number) + "\n" +
               std::to_string(InventoryManager::AmmoAmount(type)) + " ammo";
    }
    if (slot == InventoryManager::kMedkitSlot)
        return "Medkit\nx" + std::to_string(InventoryManager::MedkitAmount());
    return "";
}

// The tint is refreshed last, once interactable holds its new value. Label, button and tint are
// each optional.
void InventorySlot::Refresh() {
    if (label) label->text = Caption(slot);
    if (button) button->interactable = usable();
    if (auto* tint = GetComponent<HudButtonTint>()) tint->Refresh();  // a slot that cannot be used fades
}

void InventorySlot::BuildRow(engine::GameObject& panel) {
    engine::Engine::ConstructionScope batch;
    constexpr float kSize = 82.0f, kGap = 8.0f;
    constexpr int kSlots = InventoryManager::kMedkitSlot + 1;
    // Centre of the first slot, with the row centred on the panel: 8 slots of 82 and 7 gaps of 8
    // make 712, so left is -356 + 41 = -315. Steps of 90 then put the last slot at 315.
    const float left = -(kSlots * kSize + (kSlots - 1) * kGap) * 0.5f + kSize * 0.5f;
    for (int i = 0; i < kSlots; ++i) {
        engine::GameObject* object =
            HudWidgets::Rect(panel, "Slot_" + std::to_string(i), {0.5f, 0.5f},
                             {left + static_cast<float>(i) * (kSize + kGap), -10.0f}, {kSize, kSize});
        HudWidgets::Fill(*object, i == InventoryManager::kMedkitSlot
                                      ? engine::Color(0.45f, 0.16f, 0.16f, 1.0f)
                                      : engine::Color(0.26f, 0.29f, 0.37f, 1.0f));
        auto* slotComponent = object->AddComponent<InventorySlot>();
        slotComponent->slot = i;
        slotComponent->button = object->AddComponent<engine::Button>();
        object->AddComponent<HudButtonTint>();
        // Created empty because Refresh writes the text from the store.
        slotComponent->label = HudWidgets::Caption(*object, "", 18, engine::TextAnchor::MiddleCenter, true);
    }
}

}  // namespace MetroSandbox
