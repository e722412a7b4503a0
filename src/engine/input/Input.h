#pragma once
// Direct polling of the devices, for code that reads keys and buttons by KeyCode rather than through input
// actions. Everything reads the frame state that the input system latched at the frame start (see
// ButtonControl.h), so GetKeyDown is true for the whole frame in which the key went down.
//
// KeyCode::Mouse0 .. Mouse4 read the mouse buttons (left, right, middle, back, forward); key codes that are
// no physical key (Exclaim, Mouse5...) are never down. Positions are screen pixels, origin bottom-left. Main
// thread only.

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Input {
public:
    // Held during this frame / went down since the previous frame / went up since the previous frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Mouse buttons by number: 0 left, 1 right, 2 middle, 3 back, 4 forward. Other numbers are never down.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Some key or mouse button is held / went down this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // Mouse position in pixels (z is 0) and the wheel's motion this frame in notches.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    // Touches of this frame. GetTouch with an index outside 0..touchCount()-1 logs an error and returns a
    // Canceled touch at the origin.
    static int touchCount();
    static Touch GetTouch(int index);

    // Text typed since the previous frame (UTF-8).
    static const std::string& inputString();
};

}  // namespace engine
