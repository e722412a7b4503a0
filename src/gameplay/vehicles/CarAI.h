#pragma once
// CarAI: a car driven by a navigation agent (the engine's NavMeshAgent, found at start) round a list of
// waypoints; the same object may carry a CarController so the player can take it over (which switches this
// component and the agent off).
//
// At start it heads for waypoints[wayPointIndex] and advances the index (wrapping). Every frame:
//   obstacles  a ray from 1 m above the car along its forward direction, up to `detectionRange`, that first
//              meets a collider tagged "Car", "NPC" or "Player" (the car's own colliders aside) stops the
//              agent; once the way is clear it drives on
//   turning    while the agent has a path the car turns towards its steering target (level, linear
//              interpolation by 4 x the frame time)
//   arrival    with no path pending and less than the agent's stopping distance left, a waypoint drawn at
//              random becomes the target; one more than 90 degrees off the car's heading is reached by first
//              driving 6 m straight ahead and turning for it 1.5 s later
// The agent's own rotation is switched off: the car turns itself.
//
// GetDamage(damage) (missiles, also the message "GetDamage" with an int) takes health; at 0 or below the car
// explodes once (`ExplosinParticle` where it stands), its agent stops and the car is destroyed. Damage once
// health is at 0 or below does nothing. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class CarAI : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    engine::Ref<engine::NavMeshAgent> agent;
    float detectionRange = 10.0f;
    bool isStopped = false;
    engine::Ref<engine::Transform> target;
    int Health = 100;
    engine::Prefab ExplosinParticle;
    int wayPointIndex = 0;

    static constexpr float kTurnRate = 4.0f;
    static constexpr float kAheadDistance = 6.0f;
    static constexpr float kTurnDelay = 1.5f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void GetDamage(int damage);

    // How many times this car exploded (0 or 1).
    int explosions() const { return explosions_; }

private:
    void HeadForNextInOrder();
    void ChooseNewWaypoint();
    void DriveToTarget();
    bool SeesObstacle() const;

    int explosions_ = 0;
};

}  // namespace MetroSandbox
