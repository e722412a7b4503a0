#pragma once
// MissileGunController: the missile gun of a flown vehicle (the helicopter's and the airplane's guns are this
// one class under their own names). Fire_Missile() fires when the firing interval has passed since the last
// shot, alternating the two launch points (starting with the second): it plays AudioClip_Missile_Fire and
// creates a missile from Bullet_Missile at the launch point, turned as it is, whose rigid body (on it or
// below) gets an impulse of 90 along the launch point's forward direction. While the gun is enabled under
// keyboard and mouse, holding the left mouse button fires. The vehicle enables the gun while it is flown.
// Without a template, or without the launch point a shot's turn falls on (fewer than two are set), the shot
// is only counted. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"

namespace engine {
class AudioClip;
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class MissileGunController : public engine::Component {
public:
    float Missile_Firing_Interval = 0.5f;  // seconds
    float LastTime_Missile_Fire = -1.0e9f;
    int Missile_Firing_Point_Index = 0;
    std::vector<engine::Ref<engine::Transform>> FiringPoints_Missiles;  // the first two are used
    engine::Prefab Bullet_Missile;                                      // the missile template
    std::shared_ptr<const engine::AudioClip> AudioClip_Missile_Fire;
    static constexpr float kLaunchImpulse = 90.0f;
    engine::InputAction mouseAction;

    void Awake() override;
    void Update() override;
    void Fire_Missile();

    int shotsFired() const { return shots_; }
    // The missile of the last shot (may be empty).
    engine::GameObject* lastMissile() const { return lastMissile_.get(); }

protected:
    // `fireActionName` names the gun's own left-button action ("HelicopterFire", "AirplaneFire").
    explicit MissileGunController(const char* fireActionName) : fireActionName_(fireActionName) {}

private:
    const char* fireActionName_;
    int shots_ = 0;
    engine::Ref<engine::GameObject> lastMissile_;
};

}  // namespace MetroSandbox
