/*
 * Parses a control path such as "<Gamepad>/leftStick/x" into a device, a kind, an index within
 * that kind and an optional component, then reads the named control on request. Parse does all the
 * text work once; the reading methods switch on the stored kind and fetch from the device
 * singletons. ReadWhole gets the control's full value and Read narrows it to the component. Every
 * result is a Vector2, with one-dimensional values in x, so callers can compare magnitudes across
 * kinds of control.
 */
#include "engine/input/InputControlPath.h"

#include <algorithm>
#include <array>

#include "engine/input/Gamepad.h"
#include "engine/input/InputStrings.h"
#include "engine/input/Key.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace engine {
namespace {

using input_detail::EqualsIgnoreCase;

// A control name and the number stored in index_ for it. The number has meaning only together with
// the kind: an enum value for buttons, a selector for vectors, sticks and triggers.
struct Named {
    std::string_view name;
    int index;
};

constexpr std::array<Named, 5> kMouseButtons = {{
    {"leftButton", static_cast<int>(MouseButton::Left)},
    {"rightButton", static_cast<int>(MouseButton::Right)},
    {"middleButton", static_cast<int>(MouseButton::Middle)},
    {"backButton", static_cast<int>(MouseButton::Back)},
    {"forwardButton", static_cast<int>(MouseButton::Forward)},
}};
// ReadWhole branches on these selectors, so a change here must be matched there. The same holds
// for the stick, trigger and touch tables below.
constexpr std::array<Named, 3> kMouseVectors = {{{"position", 0}, {"delta", 1}, {"scroll", 2}}};
constexpr std::array<Named, 10> kGamepadButtons = {{
    {"buttonSouth", static_cast<int>(GamepadButton::South)},
    {"buttonEast", static_cast<int>(GamepadButton::East)},
    {"buttonWest", static_cast<int>(GamepadButton::West)},
    {"buttonNorth", static_cast<int>(GamepadButton::North)},
    {"leftShoulder", static_cast<int>(GamepadButton::LeftShoulder)},
    {"rightShoulder", static_cast<int>(GamepadButton::RightShoulder)},
    {"start", static_cast<int>(GamepadButton::Start)},
    {"select", static_cast<int>(GamepadButton::Select)},
    {"leftStickPress", static_cast<int>(GamepadButton::LeftStickPress)},
    {"rightStickPress", static_cast<int>(GamepadButton::RightStickPress)},
}};
// Kept apart from the other buttons because these names are valid only after "dpad/".
constexpr std::array<Named, 4> kDpadButtons = {{
    {"up", static_cast<int>(GamepadButton::DpadUp)},
    {"down", static_cast<int>(GamepadButton::DpadDown)},
    {"left", static_cast<int>(GamepadButton::DpadLeft)},
    {"right", static_cast<int>(GamepadButton::DpadRight)},
}};
constexpr std::array<Named, 2> kSticks = {{{"leftStick", 0}, {"rightStick", 1}}};
constexpr std::array<Named, 2> kTriggers = {{{"leftTrigger", 0}, {"rightTrigger", 1}}};
constexpr std::array<Named, 2> kTouchVectors = {{{"position", 0}, {"delta", 1}}};

// Returns the index of the first entry whose name matches in any case, or nullopt.
template <std::size_t N>
std::optional<int> Lookup(const std::array<Named, N>& table, std::string_view name) {
    for (const Named& n : table) {
        if (EqualsIgnoreCase(n.name, name)) return n.index;
    }
    return std::nullopt;
}

// Splits "a/b/c" into its segments; an empty segment makes the whole path invalid.
bool Split(std::string_view text, std::array<std::string_view, 4>& out, std::size_t& count) {
    count = 0;
    while (true) {
        const std::size_t slash = text.find('/');
        const std::string_view segment = text.substr(0, slash);
        // A doubled or trailing slash leaves an empty segment and fails here, as does a fifth
        // segment. On success count is therefore at least 1, and Parse may read seg[0] without
        // checking.
        if (segment.empty() || count == out.size()) return false;
        out[count++] = segment;
        // Without a slash, substr above took the whole remainder, so this was the last segment.
        if (slash == std::string_view::npos) return true;
        text.remove_prefix(slash + 1);
    }
}

// Keeps one half of an axis; the other half, and NaN, become 0.
float Positive(float v) {
    return v > 0.0f ? v : 0.0f;
}

}  // namespace

// Returns nullopt unless the whole path is understood. For "<Gamepad>/leftStick/x" the device name
// is "Gamepad", the segments are "leftStick" and "x", and the result is kind GamepadStick, index
// 0, component X.
std::optional<InputControlPath> InputControlPath::Parse(std::string_view path) {
    // The size test comes first because front() on an empty view is undefined.
    if (path.size() < 3 || path.front() != '<') return std::nullopt;
    const std::size_t close = path.find('>');
    // Requires a slash right after the bracket, and checks the length before indexing. "<Mouse>"
    // alone is refused here.
    if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/')
        return std::nullopt;
    const std::string_view deviceName = path.substr(1, close - 1);
    std::array<std::string_view, 4> seg{};
    std::size_t count = 0;
    if (!Split(path.substr(close + 2), seg, count)) return std::nullopt;

    InputControlPath c;
    c.path_ = std::string(path);

    // Optional trailing component of a 2D control.
    auto takeComponent = [&](std::size_t at) -> bool {
        // Having no segment at this position is valid and means the whole control; component_
        // keeps its initial value.
        if (count == at) return true;
        // More than one extra segment is refused: "leftStick/x/y" has count 3 where at most 2 is
        // allowed.
        if (count != at + 1) return false;
        static constexpr std::array<std::pair<std::string_view, Component>, 6> kComponents = {{
            {"x", Component::X},
            {"y", Component::Y},
            {"up", Component::Up},
            {"down", Component::Down},
            {"left", Component::Left},
            {"right", Component::Right},
        }};
        for (const auto& [name, component] : kComponents) {
            if (EqualsIgnoreCase(name, seg[at])) {
                c.component_ = component;
                return true;
            }
        }
        return false;
    };

    if (EqualsIgnoreCase(deviceName, "Keyboard")) {
        c.device_ = Device::Keyboard;
        if (count != 1) return std::nullopt;
        // Tested before the key names, since anyKey stands for no single key and needs its own
        // kind.
        if (EqualsIgnoreCase(seg[0], "anyKey")) {
            c.kind_ = Kind::AnyKey;
            return c;
        }
        const std::optional<Key> key = ParseKeyControlName(seg[0]);
        if (!key) return std::nullopt;
        c.kind_ = Kind::Key;
        c.index_ = static_cast<int>(*key);
        return c;
    }
    if (EqualsIgnoreCase(deviceName, "Mouse")) {
        c.device_ = Device::Mouse;
        // The count test refuses extra segments such as "leftButton/x", because a button has no
        // components. Such a path then fails the vector lookup too and ends at nullopt.
        if (auto b = Lookup(kMouseButtons, seg[0]); b && count == 1) {
            c.kind_ = Kind::MouseButton;
            c.index_ = *b;
            return c;
        }
        // takeComponent runs only after the name has matched, and may set component_ as a side
        // effect.
        if (auto v = Lookup(kMouseVectors, seg[0]); v && takeComponent(1)) {
            c.kind_ = Kind::MouseVector;
            c.index_ = *v;
            return c;
        }
        return std::nullopt;
    }
    if (EqualsIgnoreCase(deviceName, "Gamepad")) {
        c.device_ = Device::Gamepad;
        if (auto b = Lookup(kGamepadButtons, seg[0]); b && count == 1) {
            c.kind_ = Kind::GamepadButton;
            c.index_ = *b;
            return c;
        }
        if (auto t = Lookup(kTriggers, seg[0]); t && count == 1) {
            c.kind_ = Kind::GamepadTrigger;
            c.index_ = *t;
            return c;
        }
        if (auto s = Lookup(kSticks, seg[0]); s && takeComponent(1)) {
            c.kind_ = Kind::GamepadStick;
            c.index_ = *s;
            return c;
        }
        if (EqualsIgnoreCase(seg[0], "dpad")) {
            // A single direction becomes a real button rather than a component of the vector, so
            // it has press and release edges of its own. "dpad/x" and "dpad/y" are not in the
            // button table and go on to takeComponent.
            if (count == 2) {
                if (auto b = Lookup(kDpadButtons, seg[1])) {
                    c.kind_ = Kind::GamepadButton;
                    c.index_ = *b;
                    return c;
                }
            }
            if (!takeComponent(1)) return std::nullopt;
            c.kind_ = Kind::GamepadDpad;
            return c;
        }
        return std::nullopt;
    }
    if (EqualsIgnoreCase(deviceName, "Touchscreen")) {
        c.device_ = Device::Touchscreen;
        std::size_t at = 0;
        // The "primaryTouch" segment is optional: "<Touchscreen>/press" and
        // "<Touchscreen>/primaryTouch/press" give the same control. From here on, positions are
        // counted from at.
        if (EqualsIgnoreCase(seg[0], "primaryTouch")) at = 1;
        // "primaryTouch" alone names no control, and this also keeps seg[at] within the parsed
        // segments.
        if (at >= count) return std::nullopt;
        if (EqualsIgnoreCase(seg[at], "press") && count == at + 1) {
            c.kind_ = Kind::TouchPress;
            return c;
        }
        if (auto v = Lookup(kTouchVectors, seg[at]); v && takeComponent(at + 1)) {
            c.kind_ = Kind::TouchVector;
            c.index_ = *v;
            return c;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Picking a component makes a 2D control one-dimensional. InputAction::ReadFloat depends on this:
// it returns a length for the whole stick but a signed value for its x.
bool InputControlPath::isTwoDimensional() const {
    switch (kind_) {
        case Kind::MouseVector:
        case Kind::GamepadStick:
        case Kind::GamepadDpad:
        case Kind::TouchVector:
            return component_ == Component::Whole;
        default:
            return false;
    }
}

// Triggers are left out because they are analog, and the whole d-pad because it is a vector; a
// single d-pad direction has the GamepadButton kind and counts.
bool InputControlPath::isButton() const {
    switch (kind_) {
        case Kind::Key:
        case Kind::AnyKey:
        case Kind::MouseButton:
        case Kind::GamepadButton:
        case Kind::TouchPress:
            return true;
        default:
            return false;
    }
}

// Reads the control without regard to component_, from the current or the previous frame. Buttons
// and triggers fill x and leave y at 0, so the vector's length equals their actuation.
Vector2 InputControlPath::ReadWhole(bool prev) const {
    auto button = [prev](const ButtonControl& b) {
        return Vector2{(prev ? b.wasDownLastFrame() : b.isPressed()) ? 1.0f : 0.0f, 0.0f};
    };
    switch (kind_) {
        case Kind::Key:
            return button(Keyboard::current().key(static_cast<Key>(index_)));
        case Kind::AnyKey: {
            // Scans key by key so that one loop can answer for either frame. It starts at 1,
            // leaving out the key with value 0.
            for (int k = 1; k < kKeyCount; ++k) {
                if (button(Keyboard::current().key(static_cast<Key>(k))).x > 0.0f) return {1.0f, 0.0f};
            }
            return {};
        }
        case Kind::MouseButton:
            return button(Mouse::current().button(static_cast<MouseButton>(index_)));
        case Kind::MouseVector: {
            const Mouse& m = Mouse::current();
            if (index_ == 0) return prev ? m.previousPosition() : m.position();
            if (index_ == 1) return prev ? m.previousDelta() : m.delta();
            return prev ? m.previousScroll() : m.scroll();
        }
        case Kind::GamepadButton:
            // Uses device() because current() is null without a pad. After a disconnect is
            // latched, the slot itself reads released and zero, while its previous values remain
            // readable for one more frame.
            return button(Gamepad::device().button(static_cast<GamepadButton>(index_)));
        case Kind::GamepadStick: {
            const Gamepad& g = Gamepad::device();
            if (index_ == 0) return prev ? g.previousLeftStick() : g.leftStick();
            return prev ? g.previousRightStick() : g.rightStick();
        }
        case Kind::GamepadDpad:
            return Gamepad::device().dpad(prev);
        case Kind::GamepadTrigger: {
            const Gamepad& g = Gamepad::device();
            if (index_ == 0) return {prev ? g.previousLeftTrigger() : g.leftTrigger(), 0.0f};
            return {prev ? g.previousRightTrigger() : g.rightTrigger(), 0.0f};
        }
        case Kind::TouchVector: {
            const Touchscreen& t = Touchscreen::current();
            return index_ == 0 ? t.primaryPosition(prev) : t.primaryDelta(prev);
        }
        case Kind::TouchPress:
            return {Touchscreen::current().primaryPressed(prev) ? 1.0f : 0.0f, 0.0f};
    }
    // Reached when kind_ matches no case; such a path reads zero.
    return {};
}

// Moves the chosen component into x, so a one-dimensional result always sits in the same place.
// With a stick at (0, -0.6), Y gives -0.6, Down gives 0.6 and Up gives 0.
Vector2 InputControlPath::Read(bool previousFrame) const {
    const Vector2 v = ReadWhole(previousFrame);
    switch (component_) {
        case Component::Whole:
            return v;
        case Component::X:
            return {v.x, 0.0f};
        case Component::Y:
            return {v.y, 0.0f};
        case Component::Up:
            return {Positive(v.y), 0.0f};
        case Component::Down:
            return {Positive(-v.y), 0.0f};
        case Component::Left:
            return {Positive(-v.x), 0.0f};
        case Component::Right:
            return {Positive(v.x), 0.0f};
    }
    return v;
}

// Reports the button's own press edge, which is set even if the button went up again before the
// latch. Read cannot show such a tap, which is why InputAction asks here as well.
bool InputControlPath::WasPressedThisFrame() const {
    switch (kind_) {
        case Kind::Key:
            return Keyboard::current().key(static_cast<Key>(index_)).wasPressedThisFrame();
        case Kind::AnyKey:
            return Keyboard::current().anyKeyWasPressedThisFrame();
        case Kind::MouseButton:
            return Mouse::current().button(static_cast<MouseButton>(index_)).wasPressedThisFrame();
        case Kind::GamepadButton:
            return Gamepad::device().button(static_cast<GamepadButton>(index_)).wasPressedThisFrame();
        case Kind::TouchPress:
            // A touch has no ButtonControl here, so the edge is worked out from the current and
            // previous frame states.
            return Touchscreen::current().primaryPressed() && !Touchscreen::current().primaryPressed(true);
        // Analog controls have no edge of their own; InputAction derives one by comparing their
        // magnitude with its pressPoint.
        default:
            return false;
    }
}

bool InputControlPath::WasReleasedThisFrame() const {
    switch (kind_) {
        case Kind::Key:
            return Keyboard::current().key(static_cast<Key>(index_)).wasReleasedThisFrame();
        case Kind::AnyKey: {
            for (int k = 1; k < kKeyCount; ++k) {
                // One key going up is enough, even while others are still held, so this can be
                // true in a frame where anyKey still reads 1.
                if (Keyboard::current().key(static_cast<Key>(k)).wasReleasedThisFrame()) return true;
            }
            return false;
        }
        case Kind::MouseButton:
            return Mouse::current().button(static_cast<MouseButton>(index_)).wasReleasedThisFrame();
        case Kind::GamepadButton:
            return Gamepad::device().button(static_cast<GamepadButton>(index_)).wasReleasedThisFrame();
        case Kind::TouchPress:
            return !Touchscreen::current().primaryPressed() && Touchscreen::current().primaryPressed(true);
        default:
            return false;
    }
}

}  // namespace engine
