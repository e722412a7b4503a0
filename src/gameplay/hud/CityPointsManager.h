#pragma once
// CityPointsManager: the city's points for pedestrians, where civilians appear (SpawnPoints) and where they
// walk to (TargetPoints). One per scene, published as `Instance` on creation (cleared when it goes). Picks
// are uniform over the points that still exist; with none, a pick logs a warning once and answers the
// origin (spawn) or nullptr (target). Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace MetroSandbox {

class CityPointsManager : public engine::Component {
public:
    static engine::Ref<CityPointsManager> Instance;

    std::vector<engine::Ref<engine::Transform>> SpawnPoints;
    std::vector<engine::Ref<engine::Transform>> TargetPoints;

    static constexpr float kSpawnSpread = 1.5f;  // metres either way on x and z

    void Awake() override;
    void OnDestroy() override;

    // A spawn point's position moved by up to kSpawnSpread on x and z (y unchanged).
    engine::Vector3 GetRandomSpawnPoint();
    engine::Transform* GetRandomTargetPoint();

private:
    bool warned_ = false;
};

}  // namespace MetroSandbox
