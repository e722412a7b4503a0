#pragma once
// WeaponScript: a weapon pickup. It turns at 75 degrees per second; when the player (a collider tagged
// "Player") enters its trigger volume it grants `weaponType` (HeroController::GrabWeapon: owned, saved and
// drawn), plays the grab sound and shows the bullet icon of the inventory, then hides (`isLevelitem`) or is
// destroyed a second later. While `isAd` the grant waits for a completed rewarded video ("Weapon_Env_RV");
// a video that does not complete grants nothing and the next touch asks again. A pickup grants once: a
// second touch or a second completed video after the grant does nothing, and a video that completes after
// the pickup is gone grants nothing (the request holds the pickup by a weak handle). Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/player/WeaponType.h"

namespace engine {
class Collider;
}

namespace MetroSandbox {

class WeaponScript : public engine::Component {
public:
    static constexpr float kTurnSpeed = 75.0f;  // degrees per second

    bool isLevelitem = false;
    bool isAd = false;
    WeaponType weaponType = WeaponType::Pistol1;
    int index = 0;                               // descriptive
    engine::Ref<engine::Collider> colliderGrab;  // descriptive
    std::string Name;                            // descriptive

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool granted() const { return granted_; }

private:
    void Grant();
    bool granted_ = false;
};

}  // namespace MetroSandbox
