#include "gameplay/hud/SettingsScript.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace MetroSandbox {

using engine::PlayerPrefs;
using engine::Vector2;

namespace {
constexpr const char* kSensitivityKey = "MouseSensivity";
constexpr const char* kSoundKey = "Music";
constexpr const char* kQualityKey = "QualitySetting";
}  // namespace

void SettingsScript::Start() {
    AddQualityOptions();
    GetMouseSlider();
    GetMusicToggle();
    wired_ = true;
}

void SettingsScript::AddQualityOptions() {
    if (!DropDown_Quality) return;
    DropDown_Quality->ClearOptions();
    DropDown_Quality->AddOptions(engine::QualitySettings::names());
    int stored = PlayerPrefs::GetInt(kQualityKey, -1);
    if (stored != -1 && (stored < 0 || stored >= engine::QualitySettings::levelCount())) {
        engine::Debug::LogWarning("SettingsScript: the stored quality level " + std::to_string(stored) +
                                  " does not exist; keeping level " +
                                  std::to_string(engine::QualitySettings::GetQualityLevel()));
        stored = -1;
    }
    if (stored == -1) {
        DropDown_Quality->SetValueWithoutNotify(engine::QualitySettings::GetQualityLevel());
    } else {
        engine::QualitySettings::SetQualityLevel(stored, true);
        DropDown_Quality->SetValueWithoutNotify(stored);
    }
    if (wired_) return;
    engine::Ref<SettingsScript> self(this);
    DropDown_Quality->onValueChanged.AddListener([self](int index) {
        if (SettingsScript* s = self.get()) s->ChangeQuality(index);
    });
}

void SettingsScript::GetMouseSlider() {
    if (!Slider_Mouse) return;
    Slider_Mouse->SetValueWithoutNotify(PlayerPrefs::GetFloat(kSensitivityKey, 1.0f));
    if (wired_) return;
    engine::Ref<SettingsScript> self(this);
    engine::Ref<engine::Slider> slider = Slider_Mouse;
    Slider_Mouse->onValueChanged.AddListener([self, slider](float) {
        if (SettingsScript* s = self.get(); s && slider) s->ChangeMouse(*slider);
    });
}

void SettingsScript::GetMusicToggle() {
    if (!Toggle_SoundFX) return;
    Toggle_SoundFX->SetIsOnWithoutNotify(PlayerPrefs::GetInt(kSoundKey, 1) == 1);
    engine::AudioListener::SetVolume(Toggle_SoundFX->isOn() ? 1.0f : 0.0f);
    if (wired_) return;
    engine::Ref<SettingsScript> self(this);
    engine::Ref<engine::Toggle> toggle = Toggle_SoundFX;
    Toggle_SoundFX->onValueChanged.AddListener([self, toggle](bool) {
        if (SettingsScript* s = self.get(); s && toggle) s->ChangeMusic(*toggle);
    });
}

void SettingsScript::ChangeMusic(engine::Toggle& toggle) {
    PlayerPrefs::SetInt(kSoundKey, toggle.isOn() ? 1 : 0);
    engine::AudioListener::SetVolume(toggle.isOn() ? 1.0f : 0.0f);
}

void SettingsScript::ChangeMouse(engine::Slider& slider) {
    PlayerPrefs::SetFloat(kSensitivityKey, slider.value());
}

void SettingsScript::ChangeQuality(int index) {
    if (index < 0 || index >= engine::QualitySettings::levelCount()) return;
    PlayerPrefs::SetInt(kQualityKey, index);
    engine::QualitySettings::SetQualityLevel(index, true);
}

namespace {

engine::GameObject* Widget(engine::GameObject& parent, const std::string& name, Vector2 position,
                           Vector2 size) {
    engine::Scene* scene = parent.scene();
    engine::GameObject* object = scene ? scene->CreateGameObject(name) : engine::GameObject::Create(name);
    object->layer = parent.layer;
    object->transform().SetParent(&parent.transform(), false);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

engine::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    Vector2 position, Vector2 size) {
    auto* label = Widget(parent, name, position, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = 22;
    label->alignment = engine::TextAnchor::MiddleLeft;
    return label;
}

engine::Image* Fill(engine::GameObject& object, const engine::Color& color) {
    auto* image = object.AddComponent<engine::Image>();
    image->color = color;
    return image;
}

}  // namespace

SettingsScript* SettingsScript::BuildPanel(engine::GameObject& panel) {
    engine::Engine::ConstructionScope batch;  // the script's fields are in place when it awakes
    const engine::Color back(0.2f, 0.2f, 0.25f, 0.9f), front(0.9f, 0.7f, 0.2f, 1.0f);

    Label(panel, "Label_Mouse", "Look sensitivity", {-150, 60}, {220, 36});
    engine::GameObject* sliderObject = Widget(panel, "Slider_Mouse", {110, 60}, {260, 24});
    Fill(*sliderObject, back);
    engine::GameObject* fillArea = Widget(*sliderObject, "Fill Area", {0, 0}, {260, 24});
    engine::GameObject* fill = Widget(*fillArea, "Fill", {0, 0}, {0, 0});
    Fill(*fill, front)->raycastTarget = false;
    fill->GetComponent<engine::RectTransform>()->SetAnchors({0, 0},
                                                            {1, 1});  // full height; the slider sets x
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->SetMinValue(kMinSensitivity);
    slider->SetMaxValue(kMaxSensitivity);

    Label(panel, "Label_Sound", "Sound", {-150, 0}, {220, 36});
    engine::GameObject* toggleObject = Widget(panel, "Toggle_SoundFX", {0, 0}, {36, 36});
    Fill(*toggleObject, back);
    engine::GameObject* check = Widget(*toggleObject, "Checkmark", {0, 0}, {24, 24});
    auto* mark = Fill(*check, front);
    mark->raycastTarget = false;
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    toggle->graphic = mark;

    Label(panel, "Label_Quality", "Graphics quality", {-150, -60}, {220, 36});
    engine::GameObject* dropdownObject = Widget(panel, "DropDown_Quality", {110, -60}, {260, 36});
    Fill(*dropdownObject, back);
    auto* caption = Label(*dropdownObject, "Label", "", {0, 0}, {240, 36});
    auto* dropdown = dropdownObject->AddComponent<engine::Dropdown>();
    dropdown->captionText = caption;

    auto* script = panel.AddComponent<SettingsScript>();
    script->Slider_Mouse = slider;
    script->Toggle_SoundFX = toggle;
    script->DropDown_Quality = dropdown;
    return script;
}

}  // namespace MetroSandbox
