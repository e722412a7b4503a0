/*
 * Turns each drawing call into a finished command: geometry goes through the current matrix and
 * tints are multiplied in at the call, so later changes to the static state leave recorded
 * commands alone. A drawing call first asks Allowed, then appends through Record, then fills in
 * its own fields; Button also tests the mouse on the spot. The command list, the pass flag and the
 * held button live in one PassState, which BeginPass clears in part and Reset replaces whole.
 */
#include "engine/ui/GUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ResetHooks.h"
#include "engine/input/Mouse.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Event.h"

namespace engine {
namespace {

struct PassState {
    std::vector<GUICommand> commands;
    bool inPass = false;
    bool warnedOutside = false;
    int buttonIndex = 0;     // next button's order in the pass
    int pressedButton = -1;  // button the left mouse button went down over, carried across passes
    float screenHeight = 0.0f;
};

// Built on first use, so it is ready even when reached during another file's static
// initialisation.
PassState& State() {
    static PassState state;
    return state;
}

// Maps p as a point at z = 0, so the matrix's translation counts; the resulting z is dropped.
Vector2 Apply(const Matrix4x4& m, Vector2 p) {
    const Vector3 q = m.MultiplyPoint3x4(Vector3(p.x, p.y, 0.0f));
    return {q.x, q.y};
}

}  // namespace

Color GUI::color = Color::white();
Color GUI::contentColor = Color::white();
Color GUI::backgroundColor = Color::white();
Matrix4x4 GUI::matrix = Matrix4x4::identity();
bool GUI::enabled = true;
GUISkin GUI::skin = GUISkin::Default();

// The reference points into the command vector, and the next Record may reallocate it, so callers
// fill the command before recording another.
GUICommand& GUI::Record(GUICommandType type, const Rect& position) {
    PassState& s = State();
    GUICommand& c = s.commands.emplace_back();
    c.type = type;
    c.rect = position;
    c.matrix = matrix;
    c.corners = {
        Apply(matrix, {position.xMin(), position.yMin()}), Apply(matrix, {position.xMax(), position.yMin()}),
        Apply(matrix, {position.xMax(), position.yMax()}), Apply(matrix, {position.xMin(), position.yMax()})};
    // Bounds grow from the first corner because a turn can swap the extremes: a 100 x 20 rectangle
    // at the origin turned by 90 degrees spans x -20 to 0 and y 0 to 100.
    float minX = c.corners[0].x, maxX = minX, minY = c.corners[0].y, maxY = minY;
    for (const Vector2& p : c.corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    c.screenRect = Rect::MinMaxRect(minX, minY, maxX, maxY);
    // The matrix's first column is where the x axis lands. A 90 degree turn gives atan2(1, 0), and
    // a uniform positive scale cancels out.
    c.rotation = std::atan2(matrix(1, 0), matrix(0, 0)) * Mathf::Rad2Deg;
    return c;
}

namespace {

bool Allowed() {
    PassState& s = State();
    if (s.inPass) return true;
    if (!s.warnedOutside) {
        Debug::LogWarning("GUI: drawing outside OnGUI is ignored");
        s.warnedOutside = true;
    }
    return false;
}

}  // namespace

void GUI::Label(const Rect& position, std::string_view text) {
    Label(position, text, skin.label);
}

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (!Allowed()) return;
    GUICommand& c = Record(GUICommandType::Label, position);
    c.text = std::string(text);
    c.style = style;
    // Only the command's copy gets the concrete size (0 becomes 14); the caller's style is
    // untouched.
    c.style.fontSize = style.resolvedFontSize();
    c.textColor = style.normal.textColor * contentColor * color;
    c.color = c.textColor;
}

void GUI::DrawTexture(const Rect& position, std::string_view texture, ScaleMode scaleMode, bool alphaBlend) {
    if (!Allowed()) return;
    GUICommand& c = Record(GUICommandType::Texture, position);
    c.texture = std::string(texture);
    c.scaleMode = scaleMode;
    c.alphaBlend = alphaBlend;
    c.color = color;
    c.textColor = color;
}

void GUI::DrawTexture(const Rect& position, std::string_view texture, const Color& tint) {
    if (!Allowed()) return;
    GUICommand& c = Record(GUICommandType::Texture, position);
    c.texture = std::string(texture);
    // Scale mode and blending keep the command's defaults here: stretch to fill, blending on.
    c.color = tint;
    c.textColor = tint;
}

void GUI::Box(const Rect& position, std::string_view text) {
    Box(position, text, skin.box);
}

void GUI::Box(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (!Allowed()) return;
    GUICommand& c = Record(GUICommandType::Box, position);
    c.text = std::string(text);
    c.style = style;
    c.style.fontSize = style.resolvedFontSize();
    c.texture = style.normal.background;
    c.color = backgroundColor * color;
    c.textColor = style.normal.textColor * contentColor * color;
}

bool GUI::Button(const Rect& position, std::string_view text) {
    return Button(position, text, skin.button);
}

bool GUI::Button(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (!Allowed()) return false;
    GUICommand& c = Record(GUICommandType::Button, position);
    c.text = std::string(text);
    c.style = style;
    c.style.fontSize = style.resolvedFontSize();
    c.texture = style.normal.background;
    c.color = backgroundColor * color;
    c.textColor = style.normal.textColor * contentColor * color;
    return ButtonClicked(position);
}

bool GUI::ButtonClicked(const Rect& position) {
    PassState& s = State();
    // Disabled buttons take a number too, so toggling GUI::enabled does not renumber the ones
    // after them. A held press is matched by this number in later passes.
    const int index = s.buttonIndex++;
    // Taking the mouse back through the matrix tests the button's true shape, not its screen
    // bounds. Under a scale of 2, a mouse at (100, 40) is tested as (50, 20).
    const Matrix4x4 inverse = matrix.inverse();
    const Vector2 local = Apply(inverse, Event::current().mousePosition);
    const bool inside = position.Contains(local);
    const ButtonControl& left = Mouse::current().leftButton();
    bool clicked = false;
    // The press is handled before the release, so both arriving in one frame still click.
    if (left.wasPressedThisFrame() && inside && enabled) s.pressedButton = index;
    if (left.wasReleasedThisFrame() && s.pressedButton == index) {
        // Releasing outside, or while disabled, ends the hold without a click.
        clicked = inside && enabled;
        s.pressedButton = -1;
    }
    return clicked;
}

const std::vector<GUICommand>& GUI::Commands() {
    return State().commands;
}

bool GUI::inPass() {
    return State().inPass;
}

void GUI::BeginPass(float screenHeight) {
    PassState& s = State();
    // pressedButton is deliberately not reset along with the rest, since a press and its release
    // usually fall in different passes.
    s.commands.clear();
    s.inPass = true;
    s.warnedOutside = false;
    s.buttonIndex = 0;
    s.screenHeight = screenHeight;
    color = contentColor = backgroundColor = Color::white();
    matrix = Matrix4x4::identity();
    enabled = true;
    Event& e = Event::Mutable();
    e.type = EventType::Repaint;
    const Vector2 mouse = Mouse::current().position();
    // Flips y to a top-left origin: at height 600, a mouse y of 590 becomes 10.
    e.mousePosition = {mouse.x, screenHeight - mouse.y};
}

void GUI::EndPass() {
    PassState& s = State();
    s.inPass = false;
    // A press that ended this frame without reaching its button (the button was not drawn) is forgotten.
    if (Mouse::current().leftButton().wasReleasedThisFrame()) s.pressedButton = -1;
    Event::Mutable().type = EventType::Ignore;
}

void GUI::Reset() {
    // Unlike BeginPass, this also drops a held press.
    State() = PassState{};
    color = contentColor = backgroundColor = Color::white();
    matrix = Matrix4x4::identity();
    enabled = true;
    skin = GUISkin::Default();
    Event::Mutable() = Event{};
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("GUI", &GUI::Reset);

}  // namespace engine
