#pragma once
// CityNavigationAids: what the city gives the radar: every object radar.json names gets a RadarItem of its
// kind (its icon's shape and colour below). Private to content/city.

#include "content/city/CityData.h"
#include "gameplay/hud/RadarTargetType.h"

namespace engine {
class GameObject;
}

namespace content {

class CityNavigationAids {
public:
    // The icon of a radar.json kind ("car", "boat", "helicopter", "airplane", "garage", "helipad"; others
    // draw as white dots).
    static MetroSandbox::RadarTargetType IconOf(const std::string& kind);
    static void Build(engine::GameObject& root, const CityData& city);
};

}  // namespace content
