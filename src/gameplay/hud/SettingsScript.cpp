/*
 * Connects three settings widgets to the preference store and to the engine's quality level and
 * master volume. Start runs three set-up steps that each show the stored value without notifying
 * and then subscribe a handler, so showing a value is not itself taken for a change. After that a
 * widget change goes through its handler into PlayerPrefs and, for sound and quality, straight on
 * to the engine; sensitivity is only stored here. BuildPanel creates the widgets and hands them to
 * the script.
 */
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
#include "gameplay/hud/HudWidgets.h"

namespace MetroSandbox {

using engine::PlayerPrefs;

namespace {
// The spelling is part of the key: with another spelling, a sensitivity that is already stored
// would no longer be found and would read as its default.
constexpr const char* kSensitivityKey = "MouseSensivity";
constexpr const char* kSoundKey = "Music";
constexpr const char* kQualityKey = "QualitySetting";
}  // namespace

// The flag is raised last because each step reads it to decide whether to subscribe. Raised
// earlier, it would leave the widgets without handlers. A step called again later refreshes its
// widget and adds no second listener.
void SettingsScript::Start() {
    AddQualityOptions();
    GetMouseSlider();
    GetMusicToggle();
    wired_ = true;
}

void SettingsScript::AddQualityOptions() {
    if (!DropDown_Quality) return;
    DropDown_Quality->ClearOptions();
    // The list is filled before a value is set, so that the index set below refers to an entry of
    // this list.
    DropDown_Quality->AddOptions(engine::QualitySettings::names());
    int stored = PlayerPrefs::GetInt(kQualityKey, -1);
    // With four levels, a stored 3 passes, while 4 or -2 is logged and turned into -1. From there
    // on -1 means "use the engine's current level", whether nothing was stored or the number was
    // unusable. The store itself is left as it is.
    if (stored != -1 && (stored < 0 || stored >= engine::QualitySettings::levelCount())) {
        engine::Debug::LogWarning("SettingsScript: the stored quality level " + std::to_string(stored) +
                                  " does not exist; keeping level " +
                                  std::to_string(engine::QualitySettings::GetQualityLevel()));
        stored = -1;
    }
    if (stored == -1) {
        DropDown_Quality->SetValueWithoutNotify(engine::QualitySettings::GetQualityLevel());
    } else {
        // Setting the widget without notifying does not run ChangeQuality, so the stored level has
        // to be applied here.
        engine::QualitySettings::SetQualityLevel(stored, true);
        DropDown_Quality->SetValueWithoutNotify(stored);
    }
    if (wired_) return;
    // The listener keeps a Ref and tests it on each call instead of capturing a bare this, so a
    // change that arrives when the script is gone does nothing.
    engine::Ref<SettingsScript> self(this);
    DropDown_Quality->onValueChanged.AddListener([self](int index) {
        if (SettingsScript* s = self.get()) s->ChangeQuality(index);
    });
}

void SettingsScript::GetMouseSlider() {
    if (!Slider_Mouse) return;
    // The fallback of 1.0 lies inside the 0.1 to 3.0 range that BuildPanel gives the slider.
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
    // Only a stored 1 shows as on; 0 or 2 shows as off. With nothing stored the fallback of 1
    // starts with sound.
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

// An index outside the level list is dropped, not clamped, so this handler stores no number that
// AddQualityOptions would refuse at the next start.
void SettingsScript::ChangeQuality(int index) {
    if (index < 0 || index >= engine::QualitySettings::levelCount()) return;
    PlayerPrefs::SetInt(kQualityKey, index);
    engine::QualitySettings::SetQualityLevel(index, true);
}

SettingsScript* SettingsScript::BuildPanel(engine::GameObject& panel) {
    engine::Engine::ConstructionScope batch;  // the script's fields are in place when it awakes
    using W = HudWidgets;
    const engine::Vector2 centre(0.5f, 0.5f);
    // A label and its widget are paired only by using the same y (70, 10 and -50), so a row has to
    // be moved in both places.
    auto row = [&](const char* name, const char* text, float y) {
        W::Label(*W::Rect(panel, name, centre, {-150.0f, y}, {240.0f, 40.0f}), text, 26,
                 engine::TextAnchor::MiddleLeft);
    };

    row("Label_Mouse", "Look sensitivity", 70.0f);
    auto* slider = W::HorizontalSlider(panel, "Slider_Mouse", centre, {130.0f, 70.0f}, {280.0f, 34.0f},
                                       kMinSensitivity, kMaxSensitivity);

    row("Label_Sound", "Sound", 10.0f);
    engine::GameObject* toggleObject =
        W::Rect(panel, "Toggle_SoundFX", centre, {10.0f, 10.0f}, {40.0f, 40.0f});
    W::Fill(*toggleObject, engine::Color(0.25f, 0.27f, 0.33f, 1.0f));
    engine::GameObject* check = W::Rect(*toggleObject, "Checkmark", centre, {0, 0}, {26.0f, 26.0f});
    auto* mark = W::Fill(*check, W::kAccent, false);
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    toggle->graphic = mark;

    row("Label_Quality", "Graphics quality", -50.0f);
    engine::GameObject* dropdownObject =
        W::Rect(panel, "DropDown_Quality", centre, {130.0f, -50.0f}, {280.0f, 42.0f});
    W::Fill(*dropdownObject, engine::Color(0.25f, 0.27f, 0.33f, 1.0f));
    auto* caption =
        W::Label(*W::Stretch(*dropdownObject, "Label", 10.0f), "", 24, engine::TextAnchor::MiddleLeft);
    W::Label(*W::Rect(*dropdownObject, "Arrow", {1.0f, 0.5f}, {-8.0f, 0.0f}, {30.0f, 30.0f}), "v", 22,
             engine::TextAnchor::MiddleCenter, true, W::kSubtle);
    auto* dropdown = dropdownObject->AddComponent<engine::Dropdown>();
    dropdown->captionText = caption;

    auto* script = panel.AddComponent<SettingsScript>();
    script->Slider_Mouse = slider;
    script->Toggle_SoundFX = toggle;
    script->DropDown_Quality = dropdown;
    return script;
}

}  // namespace MetroSandbox
