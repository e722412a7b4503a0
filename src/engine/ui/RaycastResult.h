#pragma once
// What a pointer is over: the topmost graphic under a screen point and where it was hit.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Vector2 screenPosition{};
    Vector3 worldPosition{};
    // Place in the drawing order counted from the top (0 = the topmost graphic drawn).
    int depthFromTop = 0;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace engine
