/*
 * Loads up to four font styles into ImGui's atlas and turns strings into aligned lines in a draw
 * list. Load fills the style table that Draw and Measure look up through Font, so it has to run
 * first. Draw makes two passes: it cuts the text into ranges that point into the caller's buffer,
 * because the line count decides where the first line starts, then measures, aligns and emits each
 * range.
 */
#include "app/desktop/TextPainter.h"

#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace desktop {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// The order has to match the slots StyleIndex returns.
constexpr const char* kFontFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                       "DejaVuSans-BoldOblique.ttf"};

// Latin with its supplement and extensions, general punctuation (dashes, quotes, ellipsis), currency signs,
// arrows, geometric shapes and the two stars of the rating dialog: what the game's texts use.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0x20A0, 0x20BF,
                                0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2605, 0x2606, 0};

int StyleIndex(engine::FontStyle style) {
    switch (style) {
        case engine::FontStyle::Bold:
            return 1;
        case engine::FontStyle::Italic:
            return 2;
        case engine::FontStyle::BoldAndItalic:
            return 3;
        case engine::FontStyle::Normal:
            break;
    }
    return 0;
}

}  // namespace

int TextPainter::Load() {
    ImGuiIO& io = ImGui::GetIO();
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string path = std::string(kFontDir) + kFontFiles[i];
        // ImGui's loader asserts when it cannot open a file, so missing files are skipped
        // beforehand.
        if (::access(path.c_str(), R_OK) != 0) continue;
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        // ImGui keeps the pointer to the glyph ranges until the atlas is built, so that array has
        // to outlive this call.
        fonts_[i] = io.Fonts->AddFontFromFileTTF(path.c_str(), kBaseSize, &config, kGlyphRanges);
        if (fonts_[i] != nullptr) ++found;
    }
    if (fonts_[0] == nullptr) {
        ImFontConfig config;
        // This font is 13 pixels tall rather than kBaseSize, which is why Draw scales by the
        // font's own FontSize.
        config.SizePixels = 13.0f;
        fonts_[0] = io.Fonts->AddFontDefault(&config);
    }
    // A style without its file borrows slot 0, so its text still appears, only without the bold or
    // slant.
    for (auto& f : fonts_) {
        if (f == nullptr) f = fonts_[0];
    }
    return found;
}

ImFont* TextPainter::Font(engine::FontStyle style) const {
    return fonts_[StyleIndex(style)];
}

unsigned TextPainter::Pack(const engine::Color& color, float alpha) {
    auto byte = [](float v) {
        // Clamping does not remove a NaN, and rounding one to an integer gives no usable value, so
        // it becomes 0 first.
        if (!std::isfinite(v)) return 0;
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // The extra alpha is multiplied in before clamping: 0.8 with 0.5 gives 0.4, packed as 102.
    return IM_COL32(byte(color.r), byte(color.g), byte(color.b), byte(color.a * alpha));
}

void TextPainter::Measure(std::string_view text, float size, engine::FontStyle style, float& width,
                          float& height) const {
    ImFont* font = Font(style);
    if (font == nullptr || text.empty()) {
        width = 0.0f;
        height = text.empty() ? 0.0f : size;
        return;
    }
    // The huge limit and the zero wrap width leave only newlines to break the text, so the width
    // is that of its longest line.
    const ImVec2 s = font->CalcTextSizeA(size, 1e9f, 0.0f, text.data(), text.data() + text.size());
    width = s.x;
    height = s.y;
}

TextPainter::End TextPainter::Draw(ImDrawList* list, const TextBox& box, std::string_view text, float size,
                                   const engine::Color& color, engine::TextAnchor anchor, bool wrap,
                                   engine::FontStyle style, float lineSpacing) const {
    ImFont* font = Font(style);
    End end;
    // The negated comparison refuses NaN as well as tiny sizes; the caller then gets an End of
    // zeros.
    if (font == nullptr || list == nullptr || !(size > 0.5f) || !std::isfinite(size)) return end;
    size = std::min(size, 512.0f);
    const float boxWidth = std::max(0.0f, box.x1 - box.x0);
    const float lineHeight = size * (std::isfinite(lineSpacing) && lineSpacing > 0.0f ? lineSpacing : 1.0f);
    // The caret height is the glyph size, without the line spacing.
    end.lineHeight = size;

    // Break into lines: at newlines, and at the box's width when wrapping.
    struct Line {
        const char* begin;
        const char* stop;
    };
    std::vector<Line> lines;
    const char* p = text.data();
    const char* const last = text.data() + text.size();
    while (true) {
        const char* nl = std::find(p, last, '\n');
        // Empty lines are kept so that they take up height: "a\n" gives two lines, the second
        // empty, and the returned point moves down to it.
        if (!wrap || boxWidth <= 1.0f || p == nl) {
            lines.push_back({p, nl});
        } else {
            while (p < nl) {
                // The first argument is a scale, not a size: 18 pixels from a font rasterised at
                // 36 gives 0.5.
                const char* cut = font->CalcWordWrapPositionA(size / font->FontSize, p, nl, boxWidth);
                // A single word wider than the box stays whole and overflows it.
                if (cut < nl && *cut != ' ' && cut > p && cut[-1] != ' ' && std::find(p, cut, ' ') == cut)
                    cut = std::find(cut, nl, ' ');
                // When not even one character fits, the whole word is taken. If p stands on a
                // space, the cut stays at p and the space skipping below moves on, so the loop
                // still ends.
                if (cut <= p) cut = std::find(p, nl, ' ') == nl ? nl : std::find(p, nl, ' ');
                // Never split inside a UTF-8 character.
                while (cut < nl && (static_cast<unsigned char>(*cut) & 0xC0) == 0x80) ++cut;
                // Spaces before the break are left out of the range, so centred and right-aligned
                // lines are placed by their visible characters.
                const char* stop = cut;
                while (stop > p && stop[-1] == ' ') --stop;
                lines.push_back({p, stop});
                p = cut;
                while (p < nl && *p == ' ') ++p;
            }
        }
        if (nl == last) break;
        p = nl + 1;
    }
    if (lines.empty()) lines.push_back({text.data(), text.data()});

    // The last line adds no spacing: three lines of size 20 at spacing 1.5 take 2 * 30 + 20 = 80.
    // In a box from 0 to 100 the middle anchors then start at 10 and the lower ones at 20. Taller
    // text spills out of the box, as nothing here clips it.
    const float totalHeight = lineHeight * static_cast<float>(lines.size() - 1) + size;
    float y = box.y0;
    switch (anchor) {
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::MiddleRight:
            y = (box.y0 + box.y1 - totalHeight) * 0.5f;
            break;
        case engine::TextAnchor::LowerLeft:
        case engine::TextAnchor::LowerCenter:
        case engine::TextAnchor::LowerRight:
            y = box.y1 - totalHeight;
            break;
        default:
            break;
    }
    const unsigned col = Pack(color);
    for (const Line& line : lines) {
        const float w =
            line.stop > line.begin ? font->CalcTextSizeA(size, 1e9f, 0.0f, line.begin, line.stop).x : 0.0f;
        float x = box.x0;
        switch (anchor) {
            case engine::TextAnchor::UpperCenter:
            case engine::TextAnchor::MiddleCenter:
            case engine::TextAnchor::LowerCenter:
                x = (box.x0 + box.x1 - w) * 0.5f;
                break;
            case engine::TextAnchor::UpperRight:
            case engine::TextAnchor::MiddleRight:
            case engine::TextAnchor::LowerRight:
                x = box.x1 - w;
                break;
            default:
                break;
        }
        // Whole-pixel positions keep the glyphs sharp, while the returned point keeps the
        // unrounded values. Empty lines draw nothing but still set that point.
        if (line.stop > line.begin)
            list->AddText(font, size, ImVec2(std::floor(x), std::floor(y)), col, line.begin, line.stop);
        end.x = x + w;
        end.y = y;
        y += lineHeight;
    }
    return end;
}

}  // namespace desktop
