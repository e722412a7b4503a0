#pragma once
// MenuButtonTint: shows a menu widget's state on its image: brighter while the pointer is over it, dimmed
// while it cannot be pressed (not interactable), its own colour otherwise. Only the colour's red, green and
// blue are set, so a fade of the image's alpha (the curved list) stays. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"

namespace engine {
class Image;
class Selectable;
}  // namespace engine

class MenuButtonTint : public engine::Component,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
public:
    engine::Ref<engine::Image> target;
    engine::Ref<engine::Selectable> widget;
    engine::Color normal = engine::Color::white();
    float hoverFactor = 1.2f;
    float disabledFactor = 0.45f;

    void Update() override;
    void OnDisable() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    bool hovered() const { return hovered_; }

private:
    bool hovered_ = false;
};
