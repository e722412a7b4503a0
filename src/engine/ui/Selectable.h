#pragma once
// Selectable: the base of the widgets a player operates (Button, Toggle, Slider, Dropdown, InputField).
// A widget reacts to input only while IsInteractable(): `interactable` is set, the component is active and
// enabled, and no CanvasGroup above it forbids interaction. Adding one adds a RectTransform when there is
// none. Main thread only.

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Selectable : public Component {
public:
    bool interactable = true;

    void Awake() override;

    bool IsInteractable() const;
    RectTransform* rectTransform() const;
};

}  // namespace engine
