#pragma once
// FireScript: on each pistol model the player holds. Fire() is one trigger pull (the player controller's
// Shoot calls it for the pistol in the hand):
//   1. refused within FiringRate seconds of the last accepted pull, and while reloading;
//   2. the pull is accepted (LastShootingTime = now);
//   3. an empty magazine starts the reload instead of a shot: the player's "Reload" trigger, 2 s, the reload
//      sound, 1.5 s, then a full magazine (Capacity);
//   4. otherwise one round is used and a bullet comes from the pool (`bulletPoolTag`) at the firing point;
//      it takes the pistol's damagePower, pool tags and bulletSpeed, the player as its shooter, and flies
//      towards the centre of the main camera's view, or along the muzzle while the player strafes or walks
//      backwards (or there is no camera); the muzzle flash plays and the shot sounds. A spawn that gives
//      nothing still uses up the round and the rate gate.
// Enabling the pistol object clears a reload cut short (putting the pistol away during a reload keeps the
// magazine as it was). What the HUD shows: CurrentAmmoAmount of Capacity, Reloading. Main thread only.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "gameplay/player/WeaponType.h"

namespace engine {
class AudioClip;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class FireScript : public engine::Component {
public:
    static constexpr float kReloadSoundAfter = 2.0f;  // seconds into the reload
    static constexpr float kReloadSeconds = 3.5f;     // the whole reload

    engine::Ref<engine::Transform> firingPoint;
    engine::Ref<engine::ParticleSystem> muzzle;
    float FiringRate = 0.25f;  // seconds between shots, at least
    float LastShootingTime = 0.0f;
    std::shared_ptr<const engine::AudioClip> firingSoundEffect;
    std::shared_ptr<const engine::AudioClip> emptySoundEffect;  // carried by the template only
    std::shared_ptr<const engine::AudioClip> reloadSoundEffect;
    int damagePower = 20;
    int Capacity = 12;
    int CurrentAmmoAmount = 12;
    bool Reloading = false;
    WeaponType weapontype = WeaponType::Pistol1;
    float bulletSpeed = 50.0f;
    std::string bulletPoolTag = "Bullet";
    std::string impactParticlePoolTag = "FireImpact";

    void OnEnable() override;
    void Fire();

    // Rounds fired so far (the shot tracer and tests read it).
    int shotsFired() const { return shots_; }
    // The bullet of the last shot (may be empty), and the direction it was sent.
    engine::GameObject* lastBullet() const { return lastBullet_.get(); }
    const engine::Vector3& lastDirection() const { return lastDirection_; }

private:
    engine::Routine Reload();
    engine::Vector3 ShotDirection() const;

    int shots_ = 0;
    engine::Ref<engine::GameObject> lastBullet_;
    engine::Vector3 lastDirection_;
};

}  // namespace MetroSandbox
