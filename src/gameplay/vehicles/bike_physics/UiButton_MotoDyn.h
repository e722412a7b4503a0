#pragma once
// UiButton_MotoDyn: the bike's on-screen hold button. The HUD's hold button is that button: a pointer going
// down on it presses it (`pressed()`, the bike's isPressed) and runs onDown (onButtonDown); lifting the
// pointer or sliding off releases it and runs onUp (onButtonUp).

#include "gameplay/hud/HudHoldButton.h"

namespace MotoDyn {

using UiButton_MotoDyn = MetroSandbox::HudHoldButton;

}  // namespace MotoDyn
