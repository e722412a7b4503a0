#pragma once
// The data handed to pointer event receivers (IPointerDownHandler and the others).
//
// Positions are screen pixels, origin bottom-left. The object and camera pointers are valid during the call
// only; keep a Ref to hold on to one. Mouse pointers have the ids -1 (left button), -2 (right), -3 (middle);
// a finger's id is its finger id (0 and up).

#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;
class GameObject;

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;
    InputButton button = InputButton::Left;
    // Where the pointer is, and how far it moved since the previous frame.
    Vector2 position{};
    Vector2 delta{};
    // Where it went down.
    Vector2 pressPosition{};
    // Mouse wheel motion this frame (scroll events).
    Vector2 scrollDelta{};

    // The camera of the canvas the pointer went down on (null for an overlay canvas), and of the canvas it is
    // over.
    Camera* pressEventCamera = nullptr;
    Camera* enterEventCamera = nullptr;

    // The object that received the press (or would receive the click), the object hit at the press, the
    // object receiving drags, the object the pointer is over.
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    GameObject* pointerEnter = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // A click is still possible (no drag took the pointer away from the pressed object).
    bool eligibleForClick = false;
    bool dragging = false;
    // Drags start only past the event system's threshold (a receiver of OnPointerDown may clear this).
    bool useDragThreshold = true;
    // Presses in quick succession on the same object (1 for a single click), and when the last one was
    // (unscaled seconds).
    int clickCount = 0;
    double clickTime = 0.0;

    // A receiver may mark the event as used; the event system does not look at it further.
    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
