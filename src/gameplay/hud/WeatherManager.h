#pragma once
// WeatherManager: the scene's weather component. The game has no weather yet; it does nothing.

#include "engine/core/Component.h"

namespace MetroSandbox {

class WeatherManager : public engine::Component {};

}  // namespace MetroSandbox
