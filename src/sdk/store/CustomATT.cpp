/*
 * Switches on one of two layouts once, at start, leaving the other untouched.
 */
#include "sdk/store/CustomATT.h"

#include "engine/render/Screen.h"

void CustomATT::Start() {
    const bool left = engine::Screen::orientation() == engine::ScreenOrientation::LandscapeLeft;
    if (engine::GameObject* shown = (left ? landscape : portait).get()) shown->SetActive(true);
}
