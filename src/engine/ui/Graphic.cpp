/*
 * Tells where a drawable component sits, how opaque it is and whether pointers can hit it, by
 * looking through its object and ancestors on every call; no result is kept here, so a new parent
 * counts at once.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::AlphaOf(gameObject());
}

bool Graphic::IsRaycastTarget() const {
    return raycastTarget && isActiveAndEnabled() && rectTransform() != nullptr && canvas() != nullptr &&
           CanvasGroup::AllowsRaycasts(gameObject());
}

}  // namespace engine
