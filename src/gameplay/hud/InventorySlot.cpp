#include "gameplay/hud/InventorySlot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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
    if (button && !listening_) {
        engine::Ref<InventorySlot> self(this);
        button->onClick.AddListener([self] {
            InventorySlot* s = self.get();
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
        std::string text(WeaponTypeName(type));
        if (IsPistol(type)) text += "\n" + std::to_string(InventoryManager::AmmoAmount(type));
        return text;
    }
    if (slot == InventoryManager::kMedkitSlot)
        return "Medkit\n" + std::to_string(InventoryManager::MedkitAmount());
    return "";
}

void InventorySlot::Refresh() {
    if (label) label->text = Caption(slot);
    if (button) button->interactable = usable();
}

void InventorySlot::BuildRow(engine::GameObject& panel) {
    engine::Engine::ConstructionScope batch;
    engine::Scene* scene = panel.scene();
    constexpr float kSize = 70.0f, kGap = 8.0f;
    constexpr int kSlots = InventoryManager::kMedkitSlot + 1;
    const float left = -(kSlots * kSize + (kSlots - 1) * kGap) * 0.5f + kSize * 0.5f;
    auto make = [&](engine::GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        engine::GameObject* object = scene ? scene->CreateGameObject(name) : engine::GameObject::Create(name);
        object->layer = parent.layer;
        object->transform().SetParent(&parent.transform(), false);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({w, h});
        rect->SetAnchoredPosition({x, y});
        return object;
    };
    for (int i = 0; i < kSlots; ++i) {
        engine::GameObject* object =
            make(panel, "Slot_" + std::to_string(i), left + static_cast<float>(i) * (kSize + kGap), -60.0f,
                 kSize, kSize);
        auto* background = object->AddComponent<engine::Image>();
        background->color = engine::Color(0.3f, 0.3f, 0.35f, 1.0f);
        auto* text = make(*object, "Label", 0, 0, kSize, kSize)->AddComponent<engine::Text>();
        text->fontSize = 13;
        text->alignment = engine::TextAnchor::MiddleCenter;
        auto* slotComponent = object->AddComponent<InventorySlot>();
        slotComponent->slot = i;
        slotComponent->button = object->AddComponent<engine::Button>();
        slotComponent->label = text;
    }
}

}  // namespace MetroSandbox
