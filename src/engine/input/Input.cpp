/*
 * Answers polling calls by looking up the control behind a key code or button number and reading
 * its latched frame state. It stores nothing itself: keys and text come from Keyboard, buttons,
 * pointer and wheel from Mouse, touches from Touchscreen. The two lookup helpers return null for
 * anything that names no control, and each caller turns that null into false.
 */
#include "engine/input/Input.h"

#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

// Tries the keyboard mapping first, then the mouse one, so GetKey serves both kinds of code.
const ButtonControl* ControlFor(KeyCode code) {
    if (auto key = KeyCodeToKey(code)) return &Keyboard::current().key(*key);
    if (auto button = KeyCodeToMouseButton(code)) return &Mouse::current().button(*button);
    return nullptr;
}

const ButtonControl* MouseControl(int button) {
    // Checked before the cast, so the enum value below always lies within the button range.
    if (button < 0 || button >= kMouseButtonCount) return nullptr;
    return &Mouse::current().button(static_cast<MouseButton>(button));
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    const ButtonControl* c = ControlFor(key);
    return c && c->isPressed();
}

bool Input::GetKeyDown(KeyCode key) {
    const ButtonControl* c = ControlFor(key);
    return c && c->wasPressedThisFrame();
}

bool Input::GetKeyUp(KeyCode key) {
    const ButtonControl* c = ControlFor(key);
    return c && c->wasReleasedThisFrame();
}

bool Input::GetMouseButton(int button) {
    const ButtonControl* c = MouseControl(button);
    return c && c->isPressed();
}

bool Input::GetMouseButtonDown(int button) {
    const ButtonControl* c = MouseControl(button);
    return c && c->wasPressedThisFrame();
}

bool Input::GetMouseButtonUp(int button) {
    const ButtonControl* c = MouseControl(button);
    return c && c->wasReleasedThisFrame();
}

// Covers keyboard and mouse; gamepad buttons and touches do not count.
bool Input::anyKey() {
    if (Keyboard::current().anyKeyPressed()) return true;
    for (int b = 0; b < kMouseButtonCount; ++b) {
        if (GetMouseButton(b)) return true;
    }
    return false;
}

bool Input::anyKeyDown() {
    if (Keyboard::current().anyKeyWasPressedThisFrame()) return true;
    for (int b = 0; b < kMouseButtonCount; ++b) {
        if (GetMouseButtonDown(b)) return true;
    }
    return false;
}

Vector3 Input::mousePosition() {
    const Vector2 p = Mouse::current().position();
    return {p.x, p.y, 0.0f};
}

Vector2 Input::mouseScrollDelta() {
    return Mouse::current().scroll();
}

int Input::touchCount() {
    return static_cast<int>(Touchscreen::current().touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = Touchscreen::current().touches();
    // The size is cast to int so that a negative index compares as negative. With two touches, 0
    // and 1 pass and 2 is refused.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " is outside the " +
                        std::to_string(touches.size()) + " touches of this frame");
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

const std::string& Input::inputString() {
    return Keyboard::current().textThisFrame();
}

}  // namespace engine
