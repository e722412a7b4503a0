#pragma once
// An input action: a named input that game code reads without knowing which device produced it.
//
//   InputAction jump(InputActionType::Button, "<Keyboard>/space");
//   jump.Enable();
//   if (jump.WasReleasedThisFrame()) ...
//
//   InputAction move("move", InputActionType::Value, "<Gamepad>/leftStick");
//   move.AddCompositeBinding("2DVector")
//       .With("Up", "<Keyboard>/w").With("Down", "<Keyboard>/s")
//       .With("Left", "<Keyboard>/a").With("Right", "<Keyboard>/d");
//   move.Enable();
//   Vector2 v = move.ReadValue<Vector2>();
//
// Bindings name controls by control path (InputControlPath.h). A path that names no control is kept but
// never fires; the action logs a warning naming it once, when the binding is added.
//
// Reading. The action is evaluated from the devices' frame state whenever it is asked, so every reader in a
// frame sees the same answer and an action needs no registration; the input system latches the devices once
// per frame at the frame start. A disabled action reads zero and reports no presses.
//  - Value: each binding gives a value (a button 0 or 1, an axis its value, a 2D control its vector, a
//    composite the vector of its parts); the action's value is the value of the binding with the greatest
//    magnitude this frame, the earlier binding winning a tie. So with a stick and a "2DVector" composite on
//    one action, whichever is pushed further wins: W held reads (0, 1) while the stick rests or is pushed
//    less than all the way; a stick pushed fully sideways while W is held reads the stick (both have length
//    1, and the stick binding came first).
//  - IsPressed: the action's magnitude is at least `pressPoint` (0.5). WasPressedThisFrame: it was below the
//    press point during the previous frame and is at or above it now, or a bound button went down since the
//    previous frame (a tap shorter than a frame). WasReleasedThisFrame: it is below the press point now and
//    was pressed during the previous frame or during this frame's tap.
//
// The "2DVector" composite (also accepted as "Dpad") has the parts "Up", "Down", "Left", "Right" (any case;
// a part may be given several times, and then its greatest actuation counts). Its vector is
// (Right - Left, Up - Down). In the default DigitalNormalized mode each part counts as 1 when actuated past
// the press point and the vector is normalised, so W+D reads (0.7071, 0.7071); Digital leaves diagonals at
// (1, 1); Analog uses the parts' values as they are.
//
// Actions are plain values: copying one copies its bindings. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/input/InputControlPath.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class InputActionType { Value, Button, PassThrough };

enum class Composite2DMode { DigitalNormalized, Digital, Analog };

class InputAction {
public:
    // Adds parts to a composite binding (returned by AddCompositeBinding).
    class CompositeSyntax {
    public:
        // Adds `path` as the part named `part` ("Up", "Down", "Left", "Right"). An unknown part name or path
        // is logged and ignored.
        CompositeSyntax& With(std::string_view part, std::string_view path);
        CompositeSyntax& WithMode(Composite2DMode mode);

    private:
        friend class InputAction;
        CompositeSyntax(InputAction& action, std::size_t index) : action_(&action), index_(index) {}
        InputAction* action_;
        std::size_t index_;
    };

    struct BindingInfo {
        std::string path;  // as given ("2DVector" for a composite)
        bool isComposite = false;
        bool resolved = false;  // names a control (composite: a known composite kind)
    };

    InputAction() = default;
    // A button or value action with one binding (none when `binding` is empty).
    InputAction(InputActionType type, std::string_view binding);
    InputAction(std::string name, InputActionType type, std::string_view binding = {});

    const std::string& name() const { return name_; }
    InputActionType type() const { return type_; }

    InputAction& AddBinding(std::string_view path);
    CompositeSyntax AddCompositeBinding(std::string_view composite);
    std::vector<BindingInfo> bindings() const;

    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    bool enabled() const { return enabled_; }

    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;

    // The action's value: float (an axis or button value; a 2D winner gives its length) or Vector2 (a 1D
    // winner gives (value, 0)).
    template <class T>
    T ReadValue() const {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2>,
                      "InputAction::ReadValue reads float or Vector2");
        if constexpr (std::is_same_v<T, float>) {
            return ReadFloat();
        } else {
            return ReadVector2();
        }
    }
    Vector2 ReadVector2() const;
    float ReadFloat() const;
    // Magnitude of the action's value this frame.
    float GetControlMagnitude() const;

    // Actuation at which a button counts as pressed.
    float pressPoint = 0.5f;

private:
    struct Composite {
        bool known = false;
        Composite2DMode mode = Composite2DMode::DigitalNormalized;
        std::vector<InputControlPath> parts[4];  // up, down, left, right
    };
    struct Entry {
        std::string path;
        std::optional<InputControlPath> control;  // simple binding
        std::optional<Composite> composite;       // composite binding
    };
    struct Winner {
        Vector2 value{};
        bool twoDimensional = false;
        float magnitude = 0.0f;
    };

    Winner Evaluate(bool previousFrame) const;
    Vector2 EvaluateComposite(const Composite& c, bool previousFrame) const;
    bool AnyButtonPressedThisFrame() const;

    std::string name_;
    InputActionType type_ = InputActionType::Value;
    bool enabled_ = false;
    std::vector<Entry> entries_;
};

}  // namespace engine
