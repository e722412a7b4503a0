#pragma once
// MissileGunController: the missile gun of a flown vehicle (the helicopter's and the airplane's guns are this
// one class under their own names). Fire_Missile() fires when the firing interval has passed since the last
// shot, alternating the two launch points (starting with the second). While the gun is enabled under keyboard
// and mouse, holding the left mouse button fires. The vehicle enables the gun while it is flown. The missile
// itself comes with the weapons' work: until then a shot is counted. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"

namespace engine {
class Transform;
}

namespace MetroSandbox {

class MissileGunController : public engine::Component {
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

protected:
    // `fireActionName` names the gun's own left-button action ("HelicopterFire", "AirplaneFire").
    explicit MissileGunController(const char* fireActionName) : fireActionName_(fireActionName) {}

private:
    const char* fireActionName_;
    int shots_ = 0;
};

}  // namespace MetroSandbox
