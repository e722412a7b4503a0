#pragma once
// ShooterEnemyController: a stationary armed enemy. It stands idle until the player comes closer than
// `Range`, notices (two times in three at once, else with the notice animation and a longer pause), turns to
// the player, raises its gun and fires pooled enemy bullets every `attackPeriod` (jittered when enabled, from
// the authored value) with a random spread, flinches briefly on some hits and dies with an animation and a
// cash drop. It has no navigation agent and never leaves its post.
//
// States (`status`):
//   enabled                                              -> Idle
//   Idle, Moving, Hitting  player closer than Range (strict) at a notice check (every 0.25 s) -> Realizing
//                          (an engaged enemy is left as it is)
//   Realizing    the engage delay (0.25 s or 1.5 s)      -> Hitting
//   any but Died hit and survived                        -> Hitting
//   Hitting      no target, the player dead or away, or beyond Range at an attack decision -> Idle
//   any          health at 0                             -> Died, removed 5 s later
// While Hitting it turns to the player every frame; at each attack decision within Range (inclusive) the
// first one raises the gun ("AttackReady") and each later one shoots 7 times in 10: a bullet from
// `enemyBulletPoolTag` at the muzzle, aimed at the player's feet plus x, z in [-0.5, 0.5] and y in [0, 1.5]
// metres, pushed by an impulse of 40 along its aim, hurting only the player by `damagePower`. Bullets belong
// to the pool: the enemy never destroys one, and one still in flight when the enemy stands down flies on.
// Each shot alarms the civilians around the post (CivilianController::AlarmAround).
//
// At 0 health an objective checker on the object (Kill) is told first; when it removes or hides the enemy
// that is the end, otherwise the enemy dies as any other (its reach trigger off too, so the player lets go of
// the body). A player next to it with nothing alive to swing at is shown it again (npc::PlayerNeedsTarget).
// Empty sound lists are skipped with one warning each. Live shooters are listed in Active(). Main thread
// only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gameplay/combat/SoundType.h"
#include "gameplay/combat/Status.h"
#include "gameplay/player/Human.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class ParticleSystem;
class Slider;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class GainScript;
class ObjectiveChecker;

class ShooterEnemyController : public Human {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr float kPeriodJitter = 0.25f;    // seconds either way
    static constexpr float kNoticePeriod = 0.25f;    // seconds between notice checks
    static constexpr float kQuickEngage = 0.25f;     // seconds from noticing to engaging
    static constexpr float kSlowEngage = 1.5f;       // the same after the notice animation
    static constexpr float kShotImpulse = 40.0f;     // newton-seconds along the aim
    static constexpr float kFlinchSeconds = 0.1f;    //
    static constexpr float kRealizeSoundGap = 2.0f;  // seconds between notice sounds while engaged
    static constexpr float kCorpseSeconds = 5.0f;

    float Range = 0.0f;  // metres; 0: it never notices and only fights back
    int damagePower = 5;
    float attackPeriod = 1.5f;
    float lastAttackTime = 0.0f;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> target;
    Status status = Status::Idle;
    engine::Ref<engine::Collider> Charactercollider;
    std::vector<Clip> Audio_Attacks;
    std::vector<Clip> Audio_Realize;
    std::vector<Clip> Audio_Die;
    std::vector<Clip> Audio_GetDamage;
    engine::Ref<engine::AudioSource> AudioSource;
    engine::Ref<engine::Transform> bulletStartPoint;
    float lastCheckForRealize = 0.0f;
    engine::Ref<engine::Slider> HealthSlider;
    engine::Ref<GainScript> gains;
    engine::Ref<ObjectiveChecker> objectiveChecker;
    std::string enemyBulletPoolTag = "EnemyBullet";
    std::string enemyImpactParticlePoolTag = "ImpactParticle";
    bool gettingHit = false;
    float distance = 0.0f;
    float lastRealizeSound = 0.0f;
    engine::Ref<engine::GameObject> bullet;
    engine::Ref<engine::ParticleSystem> muzzleFlash;  // played with each shot, when there is one

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void GetDamage(int DamagePower, engine::Vector3 point) override;
    void Idle();
    void Realize();
    void TargetYourRival();
    void Attack();
    void ShootNow();
    void PlaySound(SoundType type);

    float baseAttackPeriod() const { return baseAttackPeriod_; }
    // Whether the gun is up (the "AttackReady" parameter, kept here too so that a body without an animator
    // fights the same way).
    bool attackReady() const { return attackReady_; }
    int shotsFired() const { return shotsFired_; }

    static const std::vector<ShooterEnemyController*>& Active();

private:
    engine::Routine Engage(float delay);
    engine::Routine Flinch();
    engine::Routine ShowToPlayer();
    void NoticeCheck();
    void Die();
    void SetAttackReady(bool ready);

    float baseAttackPeriod_ = 1.5f;
    bool basesTaken_ = false;
    bool attackReady_ = false;
    engine::Coroutine showRoutine_;
    engine::Ref<engine::Collider> reach_;  // the object's trigger: where the player's blows find it
    std::uint32_t warned_ = 0;
    int shotsFired_ = 0;
    int activeSlot_ = -1;
};

}  // namespace MetroSandbox
