#pragma once
// ExitSpot: where a player getting out of a vehicle can stand. A spot is free when a standing player's
// capsule (0.35 m radius, 1.8 m tall) fits there without touching any solid collider other than the
// vehicle's own and the player's, and ground lies at most 2.5 m below it; or when it lies in water (a
// trigger tagged "Water"), where the player swims. Find() tries the wanted spot,
// then rings of spots around it (1 to 6 m out, twelve directions each), then rings around the vehicle;
// the first free one wins, standing on its ground. When nothing is free the wanted spot is kept and a
// warning says so. Main thread only.

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class ExitSpot {
public:
    static constexpr float kRadius = 0.35f;
    static constexpr float kHeight = 1.8f;
    static constexpr float kGroundReach = 2.5f;

    // `vehicle` (may be null) and `player` (may be null) are left out of the test, with their children.
    static bool IsFree(const engine::Vector3& feet, const engine::GameObject* vehicle,
                       const engine::GameObject* player, engine::Vector3* standing = nullptr);
    static engine::Vector3 Find(const engine::Vector3& wanted, const engine::GameObject* vehicle,
                                const engine::GameObject* player);
};

}  // namespace MetroSandbox
