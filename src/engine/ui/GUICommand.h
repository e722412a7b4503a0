#pragma once
// One drawing command recorded by the immediate-mode GUI pass. GUI space is window pixels with the origin at
// the top-left corner and y growing downwards; the front end draws the commands in recording order (later on
// top), and tests read them.

#include <array>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/ScaleMode.h"

namespace engine {

enum class GUICommandType { Label, Texture, Box, Button };

struct GUICommand {
    GUICommandType type = GUICommandType::Label;
    // The rectangle as passed to the call, before GUI::matrix.
    Rect rect;
    // GUI::matrix at the call.
    Matrix4x4 matrix = Matrix4x4::identity();
    // The rectangle's corners through the matrix, in screen GUI space: top-left, top-right, bottom-right,
    // bottom-left (of the unrotated rectangle).
    std::array<Vector2, 4> corners{};
    // Axis-aligned bounds of the corners.
    Rect screenRect;
    // Turn of the matrix about the screen normal, degrees (positive turns clockwise on screen).
    float rotation = 0.0f;
    // Final colours. `color`: a label's text colour, a texture's tint, a box's or button's background.
    // `textColor`: the colour of any text, style.normal.textColor * GUI::contentColor * GUI::color. A
    // texture's tint is GUI::color (or the colour passed to DrawTexture); a background is
    // GUI::backgroundColor * GUI::color.
    Color color = Color::white();
    Color textColor = Color::white();
    // Label, box and button text, and the style it is drawn with (font size resolved in style.fontSize).
    std::string text;
    GUIStyle style;
    // Texture name of a texture command (or the style's background for boxes and buttons).
    std::string texture;
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    bool alphaBlend = true;
};

}  // namespace engine
