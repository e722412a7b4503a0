#pragma once
// The default styles of the immediate-mode GUI: what GUI::Label, GUI::Box and GUI::Button use when no style
// is passed.

#include "engine/ui/GUIStyle.h"

namespace engine {

struct GUISkin {
    GUIStyle label;
    GUIStyle box;
    GUIStyle button;

    // Labels: white, default size, upper left, word wrap on; boxes and buttons: centred text.
    static GUISkin Default();
};

}  // namespace engine
