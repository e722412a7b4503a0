#pragma once
// AICarTrigger: a trigger volume on a car of the traffic (a child of the car, tagged "Car", so the player's
// interaction finds the car's CarInteraction through it). A collider tagged "Player" entering it pauses the
// car's checkpoint driving (`aiPausedByPlayer`) and enables the car's CarInteraction, so the player can get
// in; leaving it clears the pause and disables the interaction again. Other tags are ignored.
//
// Equip() fits a traffic car out for the player: a disabled CarInteraction with the drivable car's template
// on the car, and this volume (`size`, standing on the car's ground) around it. Main thread only.
//
// The volume lies on a layer of its own that meets only the player's: the traffic's stop lines and
// checkpoints count any collider of a traffic car, and this volume, wider than the car, would otherwise
// reach the line of the lane beside it and hold the car at the other lane's red light.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class CarAIController;

namespace engine {
class Collider;
class GameObject;
class Prefab;
}  // namespace engine

namespace MetroSandbox {

class CarInteraction;

class AICarTrigger : public engine::Component {
public:
    static constexpr int kEntryLayer = 13;

    engine::Ref<CarAIController> aiCar;
    engine::Ref<CarInteraction> carInteraction;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static AICarTrigger* Equip(engine::GameObject& trafficCar, const engine::Prefab& drivableCar,
                               const engine::Vector3& size);
};

}  // namespace MetroSandbox
