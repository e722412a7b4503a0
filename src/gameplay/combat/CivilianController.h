#pragma once
// CivilianController: a pedestrian of the open city. On its first frame it appears at a random spawn point of
// CityPointsManager and then walks on its navigation agent from one random target point to the next, pausing
// 1 to 3 whole seconds at each (at 1.1 to 1.2 m/s). Hurt, it reacts as its template says: it flees at 4 or 5
// m/s to a random target point (`EscapeNPC`), walking on at normal speed once there, or it turns hostile for
// good: the disabled MeleeEnemyController on its object is switched on (with its own health), the object is
// tagged "Enemy", its animator takes the hostile controller and this component removes itself. At 0 health
// it dies: "Die", the collider and agent off, a death cry, the loot, and the body is removed 5 s later.
//
// Gunfire near a civilian who flees when hurt makes it flee as well, and so does a fight nearby (AlarmAround,
// called where shots are fired, blows land and enemies die). A fleeing civilian hit or alarmed again keeps
// its escape target and speed.
//
// The walk routine runs only while the civilian walks: it stops when the civilian starts fleeing (so the end
// of a pause cannot slow a flight to walking speed) and when it dies. Arrival is checked every 0.5 s: nearer
// to the target than the agent's stopping distance (along the ground) ends the walk or the flight; otherwise
// the destination is asked for again. Commands go only to an agent that is enabled and on the mesh.
//
// Live civilians are listed in Active() (the report, the alarm, the benchmarks). Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "gameplay/player/Human.h"

namespace engine {
class Animator;
class AnimatorController;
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
class MeleeEnemyController;

class CivilianController : public Human {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr float kCheckPeriod = 0.5f;  // seconds between arrival checks
    // How far (metres) the people who flee hear a shot, and see a fight (a blow landed, a death).
    static constexpr float kGunfireAlarmRadius = 25.0f;
    static constexpr float kBrawlAlarmRadius = 15.0f;
    static constexpr float kCorpseSeconds = 5.0f;

    engine::Ref<engine::NavMeshAgent> agent;
    bool EscapeNPC = true;
    engine::Ref<engine::Animator> animator;
    bool hasPath = false;
    engine::Ref<engine::Transform> target;
    float lastCheckTime = 0.0f;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<Clip> audioclipPain;
    std::vector<Clip> audioclipDie;
    engine::Ref<engine::ParticleSystem> BloodParticle;
    engine::Ref<engine::Slider> HealthSlider;
    engine::Ref<GainScript> gains;
    engine::Ref<MeleeEnemyController> meleeEnemyController;
    std::shared_ptr<const engine::AnimatorController> hostileController;  // the hostile animation set
    bool isEscaping = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void GetDamage(int DamagePower, engine::Vector3 point) override;
    void EscapeSomewhere();

    // Whether the walk routine (pause, then a new target) is running.
    bool walking() const { return walkRoutine_.running(); }
    bool dead() const { return Health <= 0; }

    // Every live civilian that flees when hurt, within `radius` metres of `point`, starts fleeing.
    static void AlarmAround(const engine::Vector3& point, float radius);
    static const std::vector<CivilianController*>& Active();

private:
    engine::Routine SetTargetAndWalk();
    void StartWalk();
    void TurnHostile();
    void Die();
    void PlayFrom(const std::vector<Clip>& clips, std::uint32_t bit, const char* list);

    engine::Coroutine walkRoutine_;
    std::uint32_t warned_ = 0;
    int activeSlot_ = -1;
};

}  // namespace MetroSandbox
