#pragma once
// A text style of the immediate-mode GUI: font size, bold or italic, text colour, alignment inside the
// rectangle, word wrap. Plain value; copy it to derive a style.

#include <string>

#include "engine/ui/FontStyle.h"
#include "engine/ui/GUIStyleState.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class GUIStyle {
public:
    // Font size used when fontSize is 0.
    static constexpr int kDefaultFontSize = 14;

    GUIStyle() = default;

    // Pixels; 0 means the default size.
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    GUIStyleState normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    std::string name;

    int resolvedFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    bool bold() const { return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic; }
    bool italic() const { return fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic; }
};

}  // namespace engine
