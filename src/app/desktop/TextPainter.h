#pragma once
// Text for the front end's drawing: the fonts (DejaVu Sans regular, bold, oblique and bold oblique from the
// system's fonts-dejavu-core package, falling back to the font built into ImGui when those files are missing)
// and laying out UTF-8 text in a rectangle with alignment, word wrap and line spacing.
//
// Fonts are rasterised once at kBaseSize pixels and scaled to the size asked for. Coordinates are ImGui's:
// pixels, origin top-left, y down. Needs the ImGui context alive from Load to destruction. Main thread only.

#include <string_view>

#include "engine/math/Color.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/TextAnchor.h"

struct ImDrawList;
struct ImFont;

namespace desktop {

struct TextBox {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // rectangle, top-left origin
};

class TextPainter {
public:
    static constexpr float kBaseSize = 36.0f;

    // Adds the fonts to the current ImGui context's atlas (before the atlas is built). Returns the number of
    // font files found (0: only the built-in font).
    int Load();

    ImFont* Font(engine::FontStyle style) const;

    // Draws `text` inside `box`. `wrap` breaks lines at the box's width (words first). Returns the point just
    // after the last character drawn (where an editing caret goes).
    struct End {
        float x = 0.0f;
        float y = 0.0f;
        float lineHeight = 0.0f;
    };
    End Draw(ImDrawList* list, const TextBox& box, std::string_view text, float size,
             const engine::Color& color, engine::TextAnchor anchor, bool wrap,
             engine::FontStyle style = engine::FontStyle::Normal, float lineSpacing = 1.0f) const;

    // Width and height the text takes at `size` (unwrapped).
    void Measure(std::string_view text, float size, engine::FontStyle style, float& width,
                 float& height) const;

    // 0..1 floats to ImGui's packed colour.
    static unsigned Pack(const engine::Color& color, float alpha = 1.0f);

private:
    ImFont* fonts_[4] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace desktop
