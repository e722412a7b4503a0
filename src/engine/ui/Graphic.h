#pragma once
// Graphic: the base of everything a canvas draws (Image, Text). A graphic is drawn, and can be hit by pointer
// events, while its component is enabled and its object active; `raycastTarget` false lets pointer events
// pass through it to what lies below. Adding a graphic adds a RectTransform to its object when there is none.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void Awake() override;

    // The object's RectTransform (null only when someone destroyed it).
    RectTransform* rectTransform() const;
    // The nearest Canvas on this object or an ancestor, or null (then the graphic is not drawn).
    Canvas* canvas() const;
    // Drawn alpha: color.a times the alpha of the canvas groups above.
    float EffectiveAlpha() const;
    // Pointer events can hit it: active, enabled, raycastTarget, under a canvas, not under a group that lets
    // raycasts through.
    bool IsRaycastTarget() const;
};

}  // namespace engine
