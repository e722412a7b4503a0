#pragma once
// MeleeEnemyController: an enemy that fights with its fists or a bat. It idles or patrols between points,
// notices the player within `RealizeRange`, plays a notice animation, closes in on its navigation agent,
// attacks on a jittered period, flinches when hit and dies with an animation and a cash drop. A provoked
// civilian switches one on to turn hostile (CivilianController).
//
// States (`status`):
//   enabled                       -> Idle
//   Idle     decision draws 1 (a patroller, after a wait of 0 to 5 whole seconds) -> Moving (path ready)
//   Idle     decision draws 0, or not a patroller                                 -> Idle (a new wait)
//   Idle, Moving   player within RealizeRange (inclusive) at a notice check (once a second) -> Realizing
//   Moving, Escaping   the patrol point reached                                  -> Idle
//   Realizing      2.5 seconds later                                             -> Hitting
//   any but Died   hit and survived                                              -> Hitting (target: player)
//   Hitting  no target, the player away, or beyond RealizeRange at an attack decision -> Idle
//   Hitting  the player's health at 0 after a blow                               -> Idle
//   any      health at 0                                                         -> Died, removed 5 s later
// While Hitting it turns to the player every frame and decides every `attackPeriod` seconds: beyond the
// reach it chases (the agent's destination is refreshed at most every 0.5 s), within it it swings (one
// decision in four skips the swing). A swing hurts the player at the animation's impact event
// (HitBareHand / HitByBaseball) only if the player is still within reach then. Reach is the agent's
// stopping distance plus kReachSlack, measured along the ground. A blow that lands, and the enemy's death,
// startle the civilians around it (CivilianController::AlarmAround).
//
// Being hit: blood, a health slider when there is one, the flinch (kFlinchSeconds during which the per-frame
// step does nothing and the agent's speed is 0; a hit while flinching lengthens the flinch and the speed from
// before the first hit comes back at its end) and, one time in five, the "GetHit" animation. At 0 health an
// objective checker on the object (Kill) is told first; when it removes or hides the enemy that is the end,
// otherwise (the checker ignored the kill, or keeps the object) the enemy dies as any other: its routines
// stop, the agent, the body collider `cold` and the reach trigger are switched off (so the player lets go of
// the body), "Die" plays, the loot drops (`gains`) and
// the object is destroyed 5 seconds later.
//
// The attack period is drawn around the authored one each time the enemy is enabled: uniform within
// kPeriodJitter of the value it had when first enabled (`baseAttackPeriod`), and the arrival-check delay
// `lastCheckPeriod` uniform from its first value to the new period + 0.2, so enabling it again and again
// never walks the values away. Empty patrol or sound lists are skipped with one warning each.
//
// Live enemies (enabled, on active objects) are listed in Active() for the report and the benchmarks.
// Main thread only.

#include <cstdint>
#include <memory>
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
class NavMeshAgent;
class ParticleSystem;
class Slider;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class GainScript;
class HeroController;
class ObjectiveChecker;

class MeleeEnemyController : public Human {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr float kPeriodJitter = 0.25f;      // seconds either way
    static constexpr float kFlinchSeconds = 0.75f;     //
    static constexpr float kRealizeSeconds = 2.5f;     // from noticing to engaging
    static constexpr float kNoticePeriod = 1.0f;       // seconds between notice checks
    static constexpr float kChaseSendPeriod = 0.5f;    // seconds between chase destinations
    static constexpr float kChaseSpeedFactor = 1.1f;   // of `speed`, while chasing or escaping
    static constexpr float kPatrolTurnSpeed = 120.0f;  // degrees per second once walking
    static constexpr float kReachSlack = 0.3f;         // metres beyond the agent's stopping distance
    static constexpr float kCorpseSeconds = 5.0f;

    float speed = 2.0f;  // m/s, the agent's walking speed
    int damagePower = 5;
    float attackPeriod = 1.5f;  // seconds
    float lastAttackTime = 0.0f;
    float lastCheckPeriod = 0.5f;
    float lastCheck = 0.0f;
    float lastCheckForRealize = 0.0f;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> target;
    Status status = Status::Idle;
    engine::Ref<engine::Collider> cold;
    std::vector<Clip> Audio_Attacks;
    std::vector<Clip> Audio_Realize;
    std::vector<Clip> Audio_Die;
    std::vector<Clip> Audio_GetDamage;
    engine::Ref<engine::AudioSource> AudioSource;
    float RealizeRange = 25.0f;  // metres
    std::vector<engine::Ref<engine::Transform>> Patrolling_Points;
    bool isPatroller = false;
    engine::Ref<engine::ParticleSystem> BloodParticle;
    engine::Ref<engine::Slider> HealthSlider;
    engine::Ref<GainScript> gains;
    engine::Ref<ObjectiveChecker> objectiveChecker;
    bool gettingHit = false;
    float lastTimeSend = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void GetDamage(int DamagePower, engine::Vector3 point) override;
    // The impact moments of the attack animations (animation events of the same names).
    void HitBareHand();
    void HitByBaseball();

    void Idle();
    void Realize();
    void TargetYourRival();
    void GoToEnemy();
    void Attack();
    void HitNow();
    engine::Routine GoSomeWhere(bool Escape);
    void PlaySound(SoundType type);

    // The attack period this enemy's draws are centred on (its value when first enabled).
    float baseAttackPeriod() const { return baseAttackPeriod_; }
    // How near the player must be for a swing: the agent's stopping distance plus kReachSlack.
    float Reach() const;
    // Blows that hurt the player, swings started (for tests and the report).
    int blowsLanded() const { return blowsLanded_; }
    int swingsStarted() const { return swingsStarted_; }

    static const std::vector<MeleeEnemyController*>& Active();

private:
    engine::Routine Decide(int delaySeconds);
    engine::Routine EngageAfterNotice();
    engine::Routine Flinch();
    engine::Routine ShowToPlayer();
    void StartFlinch();
    void Die();
    void NoticeCheck();
    void LandBlow();
    void StopAgent();
    void StartRoutine(engine::Routine routine);

    float baseAttackPeriod_ = 1.5f;
    float baseLastCheckPeriod_ = 0.5f;
    bool basesTaken_ = false;
    float flinchSpeed_ = 0.0f;
    engine::Coroutine flinchRoutine_;
    engine::Coroutine showRoutine_;
    engine::Ref<engine::Collider> reach_;  // the object's trigger: where the player's blows find it
    std::uint32_t warned_ = 0;             // lists already warned about as empty
    int blowsLanded_ = 0;
    int swingsStarted_ = 0;
    int activeSlot_ = -1;
};

}  // namespace MetroSandbox
