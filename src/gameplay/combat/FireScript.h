#pragma once
// FireScript: on each pistol model the player holds. Fire() is one trigger pull: refused within FiringRate
// seconds of the last accepted pull or while reloading; an empty magazine starts the reload (the player's
// "Reload" trigger, 2 s, the reload sound, 1.5 s, a full magazine) instead of shooting; otherwise one round
// is used, the muzzle effect plays and the shot sound sounds. Bullets come from the scene's object pool,
// which comes with the weapons' own work: until it exists a shot is counted (shotsFired) and no bullet flies.
// Enabling the pistol object clears a reload cut short. Main thread only.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gameplay/player/WeaponType.h"

namespace engine {
class AudioClip;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class FireScript : public engine::Component {
public:
    engine::Ref<engine::Transform> firingPoint;
    engine::Ref<engine::ParticleSystem> muzzle;
    float FiringRate = 0.25f;  // seconds
    float LastShootingTime = 0.0f;
    std::shared_ptr<const engine::AudioClip> firingSoundEffect;
    std::shared_ptr<const engine::AudioClip> reloadSoundEffect;
    int damagePower = 20;
    int Capacity = 12;
    int CurrentAmmoAmount = 12;
    bool Reloading = false;
    WeaponType weapontype = WeaponType::Pistol1;
    float bulletSpeed = 50.0f;

    void OnEnable() override;
    void Fire();

    int shotsFired() const { return shots_; }

private:
    engine::Routine Reload();
    int shots_ = 0;
};

}  // namespace MetroSandbox
