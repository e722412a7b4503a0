#pragma once
// MenuSprite: a picture of the menu (an avatar, a card face). Sprites in this project are names without
// pixels that the front end draws as rectangles of their colour, so a menu picture is its sprite name and
// the colour it shows in. Plain data.

#include <string>

#include "engine/math/Color.h"

struct MenuSprite {
    std::string name;
    engine::Color color = engine::Color::white();
};
