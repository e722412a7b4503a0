/*
 * Builds the default skin by overriding a few style fields; font sizes stay 0, which resolves to
 * 14, and labels get no background.
 */
#include "engine/ui/GUISkin.h"

namespace engine {

GUISkin GUISkin::Default() {
    GUISkin skin;
    skin.label.name = "label";
    skin.label.wordWrap = true;
    skin.box.name = "box";
    skin.box.alignment = TextAnchor::UpperCenter;
    skin.box.normal.background = "box";
    skin.button.name = "button";
    skin.button.alignment = TextAnchor::MiddleCenter;
    skin.button.normal.background = "button";
    return skin;
}

}  // namespace engine
