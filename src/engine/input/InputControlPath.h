#pragma once
// A device control named by a control path, as bindings of input actions name them:
//
//   <Keyboard>/KEY           every control name of Key.h ("space", "e", "1", "leftShift"...), and "anyKey"
//   <Mouse>/leftButton       also rightButton, middleButton, backButton, forwardButton
//   <Mouse>/position         also delta, scroll (2D; add "/x" or "/y" for one axis)
//   <Gamepad>/leftStick      also rightStick, dpad (2D; "/x", "/y", "/up", "/down", "/left", "/right")
//   <Gamepad>/buttonSouth    also buttonEast, buttonWest, buttonNorth, leftShoulder, rightShoulder, start,
//                            select, leftStickPress, rightStickPress
//   <Gamepad>/leftTrigger    also rightTrigger (0..1)
//   <Touchscreen>/primaryTouch/position   also primaryTouch/delta, primaryTouch/press; "position", "delta"
//                            and "press" alone mean the primary touch too
//
// Device names, control names and components match without regard to case. Parse returns nullopt for any
// other path; an action bound to such a path never fires.
//
// Reading: `Read` gives the control's value during this frame or the previous one (a button reads 1 or 0,
// an axis its value in x, a 2D control its vector); `Actuation` its magnitude. Button controls also report
// their edges, so a press and release that fall between two frames still count.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

class InputControlPath {
public:
    enum class Device { Keyboard, Mouse, Gamepad, Touchscreen };

    static std::optional<InputControlPath> Parse(std::string_view path);

    const std::string& path() const { return path_; }
    Device device() const { return device_; }
    // True for controls that give a 2D vector (position, delta, scroll, sticks, dpad, touch position/delta).
    bool isTwoDimensional() const;
    // True for controls that are buttons (keys, mouse and gamepad buttons, touch press, stick directions are
    // not).
    bool isButton() const;

    Vector2 Read(bool previousFrame = false) const;
    float Actuation(bool previousFrame = false) const { return Read(previousFrame).magnitude(); }
    // Button controls: went down / up since the previous frame. Always false for other controls.
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;

private:
    enum class Kind {
        Key,
        AnyKey,
        MouseButton,
        MouseVector,
        GamepadButton,
        GamepadStick,
        GamepadDpad,
        GamepadTrigger,
        TouchVector,
        TouchPress
    };
    enum class Component { Whole, X, Y, Up, Down, Left, Right };

    InputControlPath() = default;
    Vector2 ReadWhole(bool previousFrame) const;

    std::string path_;
    Device device_ = Device::Keyboard;
    Kind kind_ = Kind::Key;
    int index_ = 0;
    Component component_ = Component::Whole;
};

}  // namespace engine
