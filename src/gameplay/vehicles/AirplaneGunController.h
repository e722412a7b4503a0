#pragma once
// AirplaneGunController: the airplane's missile gun. Fire_Missile() fires when the firing interval has
// passed since the last shot, alternating the two launch points (starting with the second). While the gun is
// enabled under keyboard and mouse, holding the left mouse button fires. The missile itself comes with the
// weapons' work: until then a shot is counted and the launch sound played. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"

namespace engine {
class Transform;
}

namespace MetroSandbox {

class AirplaneGunController : public engine::Component {
public:
    float Missile_Firing_Interval = 0.5f;  // seconds
    float LastTime_Missile_Fire = -1.0e9f;
    int Missile_Firing_Point_Index = 0;
    engine::Ref<engine::Transform> Missile_Firing_Points[2];
    engine::InputAction mouseAction;

    void Awake() override;
    void Update() override;
    void Fire_Missile();

    int shotsFired() const { return shots_; }

private:
    int shots_ = 0;
};

}  // namespace MetroSandbox
