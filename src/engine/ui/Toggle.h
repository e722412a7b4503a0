#pragma once
// Toggle: an on/off switch flipped by a click while interactable. `graphic` (the check mark) is shown while
// on. SetIsOn notifies onValueChanged when the state changes; SetIsOnWithoutNotify does not.
// Main thread only.

#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    void Start() override;
    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Set(bool value, bool notify);
    void UpdateGraphic();

    bool isOn_ = true;
};

}  // namespace engine
