#include "gameplay/hud/MapAndRadarManager.h"

namespace MetroSandbox {

engine::Ref<MapAndRadarManager> MapAndRadarManager::Instance;

}  // namespace MetroSandbox
