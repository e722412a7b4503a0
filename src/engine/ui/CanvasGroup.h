#pragma once
// CanvasGroup: settings for a whole UI subtree (a panel and everything under it): its alpha multiplies the
// drawn alpha of every graphic below it, `interactable` false makes every widget below it ignore input, and
// `blocksRaycasts` false lets pointer events pass through every graphic below it. Groups nest: their effects
// combine up to the first group with `ignoreParentGroups`. A disabled group has no effect. Main thread only.

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on `object` and its ancestors.
    static float AlphaOf(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
