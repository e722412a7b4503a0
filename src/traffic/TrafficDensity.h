#pragma once
// TrafficDensity: keeps the traffic where the player is. The city's spawners release their own cars at the
// start; this keeper then holds the number of traffic cars at the quality level's count (`carsByQuality`,
// indexed by QualitySettings level; `maxCars` when that list is empty), making new cars at spawners near the
// player when cars were destroyed, and moves cars that drove far away (beyond `keepRadius`), that have stood
// stuck for `stuckRecycleSeconds` or stood in a jam for `jamRecycleSeconds`, to spawners near the player.
// Cars are made and moved only out of the player's sight: behind or beside the main camera, or farther than
// `hiddenDistance`, and only into an empty spawner volume, with its lane clear 14 m behind and 8 m ahead,
// between `spawnMinDistance` and `spawnMaxDistance` from the player. Taxis, cars the player stands beside and
// cars not driven by the AI stay where they are.
//
// The player is `focus` when set, else the main camera (it follows the player on foot and in vehicles). It
// also samples the traffic once a second for TrafficStats. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class carspawnerscript;

class TrafficDensity : public engine::Component {
public:
    engine::Ref<engine::Transform> focus;
    std::vector<int> carsByQuality{40, 60, 80, 110, 130, 150};
    int maxCars = 110;
    float keepRadius = 260.0f;
    float spawnMinDistance = 70.0f;
    float spawnMaxDistance = 220.0f;
    float hiddenDistance = 180.0f;
    float stuckRecycleSeconds = 20.0f;  // stood without waiting on purpose
    float jamRecycleSeconds = 60.0f;    // stood at all (in a jam, behind someone who does not move on)
    float checkInterval = 0.5f;         // seconds between checks
    int movesPerCheck = 3;              // cars made or moved per check at most

    void Update() override;

    // The number of cars the keeper holds at the quality level in force.
    int TargetCars() const;
    // One check now (Update runs it every checkInterval).
    void Check();

private:
    bool FocusPosition(engine::Vector3& out) const;
    bool InSight(const engine::Vector3& point) const;
    bool LaneClear(const carspawnerscript& spawner) const;
    static constexpr float kClearBehind = 14.0f;  // metres of lane behind a spawn point that must be free
    static constexpr float kClearAhead = 8.0f;
    std::vector<carspawnerscript*> FreeSpawnersNear(const engine::Vector3& focus) const;

    float checkTimer_ = 0.0f;
    float sampleTimer_ = 0.0f;
};
