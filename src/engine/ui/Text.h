#pragma once
// Text: a label drawn in its rectangle with a font size (pixels at scale 1), style, alignment and `color`.
// The text is UTF-8. Layout (wrapping, overflow) is the front end's; `horizontalOverflow` says whether lines
// wrap at the rectangle's width. Main thread only.

#include <string>

#include "engine/ui/FontStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1.0f;
};

}  // namespace engine
