#pragma once
// RadarTargetType: a kind of radar icon (a data asset): its name and the sprite the radar shows for it.
// Sprites are names without pixels here, so the kind also carries the colour the icon is drawn in (the
// front end draws "shape/..." sprites as those shapes).

#include <string>

#include "engine/math/Color.h"

namespace MetroSandbox {

struct RadarTargetType {
    std::string Name;
    std::string Sprite = "shape/circle";
    engine::Color color = engine::Color::white();
};

}  // namespace MetroSandbox
