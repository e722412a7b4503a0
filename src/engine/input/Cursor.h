#pragma once
// The mouse pointer's visibility and lock state, as game code sets them (hidden and locked during play,
// visible and confined on menus). The desktop front end applies them to its window each frame: Locked keeps
// the pointer at the window centre and reports only relative motion (Mouse::delta), Confined keeps it inside
// the window, None leaves it free. Headless runs only record them.
//
// Plain static state; main thread only. InputSystem::ResetAll puts both back to their defaults (visible,
// None).

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    static bool visible;
    static CursorLockMode lockState;
};

}  // namespace engine
