#pragma once
// HudHoldButton: an on-screen button that acts while it is held (a car's pedal, a helicopter's climb): a
// finger or the mouse going down on it presses it, lifting it or sliding off releases it. onDown runs at each
// press and onUp at each release; a button switched off while held is released. `pressed` is what vehicle
// code reads. Main thread only.

#include "engine/core/Component.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UIEvent.h"

namespace MetroSandbox {

class HudHoldButton : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerExitHandler {
public:
    engine::UIEvent<> onDown;
    engine::UIEvent<> onUp;

    bool pressed() const { return pressed_; }

    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    void Set(bool down);

    bool pressed_ = false;
};

}  // namespace MetroSandbox
