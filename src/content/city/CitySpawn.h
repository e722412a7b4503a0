#pragma once
// CitySpawn: where the player starts in the city. The player is built at the city's spawn point; on the
// first frame a stored "LastLocation" (the player's saved position) is restored through the player's
// HeroController::LoadPlayerPosition, but only when it is a place the player can stand: inside the city's
// bounds, not inside a building, not under water, and not higher than the city allows. Otherwise the player
// stays at the spawn point and the log says why; the stored value is left as it is. Main thread only.

#include <memory>

#include "content/city/CityData.h"
#include "engine/core/Component.h"

namespace content {

class CitySpawn : public engine::Component {
public:
    std::shared_ptr<const CityData> city;

    void Start() override;

    // Why a stored location is refused ("" when it may be restored).
    static std::string Refusal(const CityData& city, const engine::Vector3& location);
};

}  // namespace content
