/*
 * Supplies the two things the widgets share: a rectangle ensured when the component awakes, and
 * one test for input that combines their own state with the canvas groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    if (!GetComponent<RectTransform>()) AddComponent<RectTransform>();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace engine
