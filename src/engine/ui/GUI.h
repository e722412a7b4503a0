#pragma once
// The immediate-mode GUI: drawing calls made from Component::OnGUI, recorded as a command list.
//
// Once per frame the UI system opens a pass (after LateUpdate), the engine calls every OnGUI, and the UI
// system closes the pass. Opening a pass clears the command list and puts the state below back to its
// defaults; inside the pass Event::current().type is Repaint. Commands() is the list of the pass in progress,
// and between passes the complete list of the last one, in drawing order. The front end draws it; tests read
// it.
//
// Coordinates are GUI space: window pixels, origin top-left, y down. GUI::matrix maps GUI space to the screen
// (see GUIUtility for rotating and scaling around a pivot). The state is shared by every OnGUI of the pass:
// code that changes GUI::color or GUI::matrix puts back what it found.
//
// Calls outside a pass are ignored with one warning per pass-less stretch. Main thread only.

#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/GUICommand.h"
#include "engine/ui/GUISkin.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/ScaleMode.h"

namespace engine {

class GUI {
public:
    // Tint of everything drawn (white).
    static Color color;
    // Extra tint of text (white).
    static Color contentColor;
    // Extra tint of box and button backgrounds (white).
    static Color backgroundColor;
    // GUI space to screen (identity).
    static Matrix4x4 matrix;
    // Buttons react only while enabled (true).
    static bool enabled;
    // The default styles.
    static GUISkin skin;

    static void Label(const Rect& position, std::string_view text);
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
    static void DrawTexture(const Rect& position, std::string_view texture,
                            ScaleMode scaleMode = ScaleMode::StretchToFill, bool alphaBlend = true);
    // Draws with `tint` instead of GUI::color.
    static void DrawTexture(const Rect& position, std::string_view texture, const Color& tint);
    static void Box(const Rect& position, std::string_view text);
    static void Box(const Rect& position, std::string_view text, const GUIStyle& style);
    // Draws a button; true in the frame the left mouse button is released over it after being pressed over
    // it (buttons are told apart by their order in the pass).
    static bool Button(const Rect& position, std::string_view text);
    static bool Button(const Rect& position, std::string_view text, const GUIStyle& style);

    static const std::vector<GUICommand>& Commands();
    static bool inPass();

    // Pass control, for the UI system. `screenHeight` is the window height in pixels, used to turn the mouse
    // position (origin bottom-left) into GUI space.
    static void BeginPass(float screenHeight);
    static void EndPass();
    // Clears the commands and every piece of state (tests, engine shutdown).
    static void Reset();

private:
    static GUICommand& Record(GUICommandType type, const Rect& position);
    static bool ButtonClicked(const Rect& position);
};

}  // namespace engine
