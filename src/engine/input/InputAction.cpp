/*
 * Turns a list of bindings into one value and into press and release answers. Bindings are parsed
 * once when added; each query then runs Evaluate over them, for the current or the previous frame,
 * and takes the binding of greatest magnitude. The action remembers no past input: edges come from
 * comparing the two evaluations with pressPoint, plus the buttons' own press edges for short taps.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <array>

#include "engine/input/InputStrings.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

using input_detail::EqualsIgnoreCase;

// The order is that of the slots in Composite::parts, and EvaluateComposite relies on it: 0 up, 1
// down, 2 left, 3 right.
constexpr std::array<std::string_view, 4> kPartNames = {"Up", "Down", "Left", "Right"};

std::string Describe(const std::string& actionName) {
    return actionName.empty() ? std::string("an input action") : "input action '" + actionName + "'";
}

}  // namespace

InputAction::InputAction(InputActionType type, std::string_view binding) : type_(type) {
    if (!binding.empty()) AddBinding(binding);
}

InputAction::InputAction(std::string name, InputActionType type, std::string_view binding)
    : name_(std::move(name)), type_(type) {
    if (!binding.empty()) AddBinding(binding);
}

InputAction& InputAction::AddBinding(std::string_view path) {
    Entry e;
    e.path = std::string(path);
    e.control = InputControlPath::Parse(path);
    if (!e.control) {
        Debug::LogWarning("Input: " + Describe(name_) + " is bound to the unknown control path '" + e.path +
                          "'; that binding never fires");
    }
    // An unresolved path is stored too, so bindings() can list it with resolved false; Evaluate
    // skips it.
    entries_.push_back(std::move(e));
    return *this;
}

InputAction::CompositeSyntax InputAction::AddCompositeBinding(std::string_view composite) {
    Entry e;
    e.path = std::string(composite);
    e.composite = Composite{};
    e.composite->known = EqualsIgnoreCase(composite, "2DVector") || EqualsIgnoreCase(composite, "Dpad");
    if (!e.composite->known) {
        Debug::LogWarning("Input: " + Describe(name_) + " asks for the unknown composite '" + e.path +
                          "'; it never fires");
    }
    entries_.push_back(std::move(e));
    // The builder holds an index rather than a reference to the entry, so later bindings may
    // reallocate entries_. It also points at this action, which must stay alive and in place while
    // the builder is used.
    return CompositeSyntax(*this, entries_.size() - 1);
}

InputAction::CompositeSyntax& InputAction::CompositeSyntax::With(std::string_view part,
                                                                 std::string_view path) {
    Entry& e = action_->entries_[index_];
    // The table size serves as the "not found" mark.
    std::size_t slot = kPartNames.size();
    for (std::size_t i = 0; i < kPartNames.size(); ++i) {
        if (EqualsIgnoreCase(kPartNames[i], part)) slot = i;
    }
    if (slot == kPartNames.size()) {
        Debug::LogWarning("Input: " + Describe(action_->name_) + " composite '" + e.path + "' has no part '" +
                          std::string(part) + "'; ignored");
        return *this;
    }
    std::optional<InputControlPath> control = InputControlPath::Parse(path);
    if (!control) {
        Debug::LogWarning("Input: " + Describe(action_->name_) + " composite part '" + std::string(part) +
                          "' is bound to the unknown control path '" + std::string(path) +
                          "'; that part never fires");
        return *this;
    }
    // Appends rather than replaces, so one part can have several controls, such as W and the up
    // arrow.
    e.composite->parts[slot].push_back(std::move(*control));
    return *this;
}

InputAction::CompositeSyntax& InputAction::CompositeSyntax::WithMode(Composite2DMode mode) {
    action_->entries_[index_].composite->mode = mode;
    return *this;
}

std::vector<InputAction::BindingInfo> InputAction::bindings() const {
    std::vector<BindingInfo> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) {
        BindingInfo info;
        info.path = e.path;
        info.isComposite = e.composite.has_value();
        info.resolved = e.composite ? e.composite->known : e.control.has_value();
        out.push_back(std::move(info));
    }
    return out;
}

// Reduces each part to one number, then subtracts opposite parts. With W and D held the parts are
// {1, 0, 0, 1}, the vector is (1, 1), and normalising gives (0.7071, 0.7071).
Vector2 InputAction::EvaluateComposite(const Composite& c, bool previousFrame) const {
    if (!c.known) return {};
    float part[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        for (const InputControlPath& control : c.parts[i]) {
            part[i] = std::max(part[i], control.Actuation(previousFrame));
        }
        // The digital modes compare with the action's own pressPoint, and a part exactly at it
        // counts as 1.
        if (c.mode != Composite2DMode::Analog) part[i] = part[i] >= pressPoint ? 1.0f : 0.0f;
    }
    Vector2 v{part[3] - part[2], part[0] - part[1]};
    if (c.mode == Composite2DMode::DigitalNormalized) v = v.normalized();
    return v;
}

InputAction::Winner InputAction::Evaluate(bool previousFrame) const {
    Winner best;
    if (!enabled_) return best;
    for (const Entry& e : entries_) {
        Winner w;
        if (e.composite) {
            w.value = EvaluateComposite(*e.composite, previousFrame);
            w.twoDimensional = true;
        } else if (e.control) {
            w.value = e.control->Read(previousFrame);
            w.twoDimensional = e.control->isTwoDimensional();
        } else {
            continue;
        }
        w.magnitude = w.value.magnitude();
        // Strictly greater, so the earlier binding keeps a tie. A binding at rest never replaces
        // the empty winner, so an idle action reads zero and one-dimensional.
        if (w.magnitude > best.magnitude) best = w;
    }
    return best;
}

// Finds presses that a comparison of frame states misses. Sticks, triggers and other analog
// controls report no press edge here, so they count through their magnitude alone.
bool InputAction::AnyButtonPressedThisFrame() const {
    for (const Entry& e : entries_) {
        if (e.control && e.control->WasPressedThisFrame()) return true;
        if (e.composite && e.composite->known) {
            for (const auto& part : e.composite->parts) {
                for (const InputControlPath& control : part) {
                    if (control.WasPressedThisFrame()) return true;
                }
            }
        }
    }
    return false;
}

bool InputAction::IsPressed() const {
    return enabled_ && Evaluate(false).magnitude >= pressPoint;
}

bool InputAction::WasPressedThisFrame() const {
    if (!enabled_) return false;
    // An action already pressed last frame reports no new press, even if a second bound button
    // goes down. The previous frame is recomputed from the devices, so enabling an action while
    // its button has been held since then reports none either.
    if (Evaluate(true).magnitude >= pressPoint) return false;
    return Evaluate(false).magnitude >= pressPoint || AnyButtonPressedThisFrame();
}

bool InputAction::WasReleasedThisFrame() const {
    if (!enabled_) return false;
    if (Evaluate(false).magnitude >= pressPoint) return false;
    // In a tap that starts and ends between two latches, both evaluations are below the press
    // point. The button's press edge then makes this true in the same frame as
    // WasPressedThisFrame.
    return Evaluate(true).magnitude >= pressPoint || AnyButtonPressedThisFrame();
}

Vector2 InputAction::ReadVector2() const {
    return Evaluate(false).value;
}

float InputAction::ReadFloat() const {
    const Winner w = Evaluate(false);
    // A two-dimensional winner loses its sign: (-1, 0) reads 1. A one-dimensional one keeps it, so
    // an x axis at -1 reads -1.
    return w.twoDimensional ? w.magnitude : w.value.x;
}

float InputAction::GetControlMagnitude() const {
    return Evaluate(false).magnitude;
}

}  // namespace engine
