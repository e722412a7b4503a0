#pragma once
// SettingsScript: the settings panel's logic: look sensitivity, the master sound switch and the graphics
// quality level, all kept in the preference store.
//
//   "MouseSensivity" (float, default 1)  the camera's look sensitivity multiplier (Slider_Mouse)
//   "Music"          (int, default 1)    1 = all sound on, 0 = all sound off: the listener's master volume
//                                        (Toggle_SoundFX)
//   "QualitySetting" (int, unset = -1)   the engine's quality level index (DropDown_Quality)
//
// When the panel starts it fills the quality list with the engine's level names, applies a stored level (a
// stored index that names no level is ignored and logged: the engine's current level is shown), shows the
// stored sensitivity and sound switch, applies the switch to the master volume, and from then on stores every
// change of a widget. A missing widget skips its part. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Dropdown;
class GameObject;
class Slider;
class Toggle;
}  // namespace engine

namespace MetroSandbox {

class SettingsScript : public engine::Component {
public:
    engine::Ref<engine::Slider> Slider_Mouse;
    engine::Ref<engine::Dropdown> DropDown_Quality;
    engine::Ref<engine::Toggle> Toggle_SoundFX;

    static constexpr float kMinSensitivity = 0.1f;
    static constexpr float kMaxSensitivity = 3.0f;

    void Start() override;

    // Set-up steps, in the order Start runs them.
    void AddQualityOptions();
    void GetMouseSlider();
    void GetMusicToggle();
    // Widget handlers: store the widget's state (and, for the toggle, set the master volume).
    void ChangeMusic(engine::Toggle& toggle);
    void ChangeMouse(engine::Slider& slider);
    void ChangeQuality(int index);

    // Builds the panel's widgets under `panel` (a UI object with a rectangle): a sensitivity slider, a sound
    // toggle and a quality drop-down with their labels, and a SettingsScript wired to them. For scene
    // builders; the panel may be inactive, and the script then starts when the panel is first shown.
    static SettingsScript* BuildPanel(engine::GameObject& panel);

private:
    bool wired_ = false;
};

}  // namespace MetroSandbox
