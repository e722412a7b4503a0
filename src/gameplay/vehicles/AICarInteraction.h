#pragma once
// AICarInteraction: another way into a car of the traffic, with its own drivable-car template. GetOn()
// spawns `Car` 1.5 m above this object (along the world's up axis) with its rotation, hands the player to
// it, hides the AI car's body (`aiCarRoot`) and this object (remembered by the HUD as InteractedVehicle)
// and makes the spawned car the car in use; the car's exit sequence shows this object again, and the body
// comes back with it. Nothing happens while its spawned car still exists or while the player is in another
// vehicle. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class AICarInteraction : public engine::Component {
public:
    engine::Ref<engine::GameObject> aiCarRoot;
    engine::Prefab Car;                       // template of the drivable car
    engine::Ref<engine::GameObject> InstCar;  // the spawned copy

    static constexpr float kSpawnHeight = 1.5f;

    void OnEnable() override;
    void GetOn();
};

}  // namespace MetroSandbox
