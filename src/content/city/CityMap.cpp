/*
 * Awake publishes the newest map; OnDestroy clears Instance only if still its own.
 */
#include "content/city/CityMap.h"

namespace content {

engine::Ref<CityMap> CityMap::Instance;

void CityMap::Awake() {
    Instance = this;
}

void CityMap::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

}  // namespace content
