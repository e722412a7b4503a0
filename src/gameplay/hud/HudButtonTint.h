#pragma once
// HudButtonTint: press feedback for a flat HUD button. It tints the button's own Image: the base colour,
// lighter while a pointer is over it, darker while it is held, and faded while the button's Selectable is
// not interactable (checked when the pointer arrives and when the object is shown). The base colour is taken
// when the tint starts, or set with SetBase. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class Image;
class Selectable;
}  // namespace engine

namespace MetroSandbox {

class HudButtonTint : public engine::Component,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    engine::Ref<engine::Image> target;
    engine::Ref<engine::Selectable> selectable;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void SetBase(const engine::Color& color);
    // Applies the colour for the current state (after the interactable flag changed).
    void Refresh();

private:
    engine::Color base_;
    bool hasBase_ = false;
    bool over_ = false;
    bool down_ = false;
};

}  // namespace MetroSandbox
