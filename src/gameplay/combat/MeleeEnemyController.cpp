/*
 * Runs a melee enemy as a state machine over `status`: it idles or patrols until the player comes
 * near, pauses on noticing, then chases and swings. Update drives it each frame, and coroutines
 * carry the waits between states. HitNow only starts a swing animation; the damage is dealt in
 * LandBlow when the HitBareHand or HitByBaseball message arrives. GetDamage turns the enemy on the
 * player at once, starts a flinch that holds Update back, and leads to Die at zero Health.
 */
#include "gameplay/combat/MeleeEnemyController.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "gameplay/combat/CivilianController.h"
#include "gameplay/combat/GainScript.h"
#include "gameplay/combat/NpcParts.h"
#include "gameplay/combat/NpcStats.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

namespace {

// Holds raw pointers, so each enemy has to leave the list in OnDisable. As a function-local static
// it is built on first use, whatever the start-up order of other statics.
std::vector<MeleeEnemyController*>& Listed() {
    static std::vector<MeleeEnemyController*> list;
    return list;
}

float Now() {
    return static_cast<float>(engine::Time::time);
}

// One bit per kind of warning, each a power of two so that they combine in warned_. GoSomeWhere
// tests its bit to warn once per enemy.
enum WarnBits : std::uint32_t {
    kWarnPatrol = 1,
    kWarnAttacks = 2,
    kWarnRealize = 4,
    kWarnDie = 8,
    kWarnGetDamage = 16,
};

}  // namespace

const std::vector<MeleeEnemyController*>& MeleeEnemyController::Active() {
    return Listed();
}

void MeleeEnemyController::Awake() {
    objectiveChecker = GetComponent<ObjectiveChecker>();
    for (engine::Collider* c : GetComponents<engine::Collider>())
        if (c->isTrigger()) {
            reach_ = c;
            break;
        }
    RegisterMessage("HitBareHand", std::function<void()>([this] { HitBareHand(); }));
    RegisterMessage("HitByBaseball", std::function<void()>([this] { HitByBaseball(); }));
}

void MeleeEnemyController::OnEnable() {
    activeSlot_ = static_cast<int>(Listed().size());
    Listed().push_back(this);
    // Taken once, so that enabling again draws the jitter around the original period and not
    // around an already jittered one.
    if (!basesTaken_) {
        baseAttackPeriod_ = attackPeriod;
        baseLastCheckPeriod_ = lastCheckPeriod;
        basesTaken_ = true;
    }
    if (Health <= 0 && status == Status::Died) return;  // a body stays a body
    attackPeriod =
        engine::Random::Range(baseAttackPeriod_ - kPeriodJitter, baseAttackPeriod_ + kPeriodJitter);
    lastCheckPeriod = engine::Random::Range(baseLastCheckPeriod_, attackPeriod + 0.2f);
    Idle();
    gains = GetComponent<GainScript>();
}

void MeleeEnemyController::OnDisable() {
    auto& list = Listed();
    if (activeSlot_ >= 0 && activeSlot_ < static_cast<int>(list.size()) && list[activeSlot_] == this) {
        // Removes without shifting: the last enemy takes over the slot and learns its new index.
        // Disabling A in A, B, C leaves C, B, so the order is not kept, and a loop over Active()
        // that disables enemies changes the list under itself.
        list[activeSlot_] = list.back();
        list[activeSlot_]->activeSlot_ = activeSlot_;
        list.pop_back();
    }
    activeSlot_ = -1;
}

float MeleeEnemyController::Reach() const {
    // The slack keeps an enemy whose agent has halted at its stopping distance within reach.
    const engine::NavMeshAgent* a = agent.get();
    return (a ? a->stoppingDistance : 0.0f) + kReachSlack;
}

void MeleeEnemyController::StartRoutine(engine::Routine routine) {
    if (gameObject().activeInHierarchy()) StartCoroutine(std::move(routine));
}

void MeleeEnemyController::StopAgent() {
    if (engine::NavMeshAgent* a = npc::Commandable(agent.get())) a->SetIsStopped(true);
}

// ---- the state machine

void MeleeEnemyController::Idle() {
    // Starts a pause of 0 to 5 whole seconds, after which Decide picks what follows. If it picks
    // no walk it calls Idle again, so the pause repeats through a fresh routine.
    target = nullptr;
    status = Status::Idle;
    StartRoutine(Decide(engine::Random::Range(0, 5)));
}

engine::Routine MeleeEnemyController::Decide(int delaySeconds) {
    co_await engine::WaitForSeconds(static_cast<float>(delaySeconds));
    // The enemy may have noticed the player or been hit during the wait; a late decision must not
    // override that.
    if (status != Status::Idle) co_return;
    if (isPatroller && engine::Random::Range(0, 1) == 1)
        StartRoutine(GoSomeWhere(false));
    else
        Idle();
}

engine::Routine MeleeEnemyController::GoSomeWhere(bool Escape) {
    engine::NavMeshAgent* a = npc::Commandable(agent.get());
    if (!a || !isPatroller) co_return;
    if (Patrolling_Points.empty()) {
        if (!(warned_ & kWarnPatrol))
            engine::Debug::LogWarning(gameObject().name + ": a patroller without patrol points stays put");
        warned_ |= kWarnPatrol;
        co_return;
    }
    const auto pick =
        static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Patrolling_Points.size()) - 1));
    engine::Transform* point = Patrolling_Points[pick].get();
    if (!point) co_return;
    target = point;
    a->angularSpeed = 0.0f;
    a->ResetPath();
    a->autoRepath = true;
    a->SetIsStopped(false);  // a stop at the last arrival would otherwise hold the new walk
    a->SetDestination(point->position());
    // The wait also ends when the agent is gone, which is why the agent is fetched and tested
    // again afterwards.
    co_await engine::WaitUntil([this] { return !agent || !agent->pathPending(); });
    engine::NavMeshAgent* walker = agent.get();
    if (!walker) co_return;
    walker->angularSpeed = kPatrolTurnSpeed;
    if (Escape) {
        status = Status::Escaping;
        walker->speed = speed * kChaseSpeedFactor;
    } else {
        status = Status::Moving;
        walker->speed = speed;
    }
}

void MeleeEnemyController::Update() {
    if (status == Status::Died || gettingHit) return;
    const float now = Now();
    if ((status == Status::Escaping || status == Status::Moving) && target) {
        // lastCheck moves here only on an arrival, so the period spaces arrivals, not tests: with
        // lastCheck 10 and a period of 2, the distance is tested on each walking frame after 12.
        if (now > lastCheck + lastCheckPeriod) {
            engine::NavMeshAgent* a = agent.get();
            const float stop = a ? a->stoppingDistance : 0.0f;
            if (npc::GroundDistance(transform().position(), target->position()) < stop + kReachSlack) {
                lastCheck = now;
                StopAgent();
                Idle();
            }
        }
    }
    if (status == Status::Hitting) Attack();
    if (status == Status::Died) return;
    engine::Animator* animator = anim.get();
    engine::NavMeshAgent* a = agent.get();
    if (animator && a && a->isActiveAndEnabled()) animator->SetFloat("locomotion", a->velocity().magnitude());
    NoticeCheck();
}

void MeleeEnemyController::NoticeCheck() {
    HeroController* player = npc::LivePlayer();
    if (!player) return;
    const float now = Now();
    if (!(now > lastCheckForRealize + kNoticePeriod)) return;
    lastCheckForRealize = now;
    if (status == Status::Realizing) return;
    const float d = engine::Vector3::Distance(transform().position(), player->transform().position());
    if (d <= RealizeRange) {
        // An escaping enemy is not drawn into a fight by sight, and one that is already fighting
        // needs no second notice.
        if (status == Status::Idle || status == Status::Moving) Realize();
    } else if (engine::Transform* t = target.get()) {
        engine::NavMeshAgent* a = agent.get();
        if (npc::GroundDistance(transform().position(), t->position()) <= (a ? a->stoppingDistance : 0.0f)) {
            StopAgent();
            Idle();
        }
    }
}

void MeleeEnemyController::Realize() {
    HeroController* player = npc::LivePlayer();
    if (!player) return;
    target = &player->transform();
    status = Status::Realizing;
    StopAgent();
    npc::TurnTowards(transform(), player->transform().position(), 1.0f);
    if (engine::Animator* animator = anim.get())
        animator->SetTrigger("Realize" + std::to_string(engine::Random::Range(0, 1)));
    PlaySound(SoundType::Realize);
    ++NpcStats::Get().enemiesNoticed;
    StartRoutine(EngageAfterNotice());
}

engine::Routine MeleeEnemyController::EngageAfterNotice() {
    co_await engine::WaitForSeconds(kRealizeSeconds);
    // Die stops all coroutines, this one included, which keeps a body from starting to fight.
    status = Status::Hitting;
}

void MeleeEnemyController::TargetYourRival() {
    // A hit skips the notice pause and works beyond RealizeRange too. Without a live player the
    // target is null, and the next Attack falls back to Idle.
    if (status == Status::Escaping || status == Status::Moving) StopAgent();
    HeroController* player = npc::LivePlayer();
    target = player ? &player->transform() : nullptr;
    status = Status::Hitting;
}

void MeleeEnemyController::Attack() {
    engine::Transform* t = target.get();
    if (!t) {
        Idle();
        return;
    }
    HeroController* player = npc::LivePlayer();
    if (!player) {  // the player drove off (or is gone): nobody to fight
        Idle();
        return;
    }
    if (t != &player->transform() || !player->CompareTag("Player")) return;
    npc::TurnTowards(transform(), t->position(), engine::Time::deltaTime * 5.0f);
    const float now = Now();
    // The turn above goes on every frame, while the choice below is made once per attackPeriod.
    if (now - lastAttackTime < attackPeriod) return;
    lastAttackTime = now;
    // Three cases by distance. Say RealizeRange is 15 and Reach() is 2, on level ground: at 20 the
    // enemy gives up, at 8 it chases, at 1.5 it stops and swings.
    const float d = engine::Vector3::Distance(transform().position(), t->position());
    if (d > RealizeRange) {
        Idle();
    } else if (npc::GroundDistance(transform().position(), t->position()) > Reach()) {
        GoToEnemy();
    } else {
        StopAgent();
        if (reach_ && !showRoutine_.running() && npc::PlayerNeedsTarget(*player, transform(), Reach() + 1.0f))
            showRoutine_ = StartCoroutine(ShowToPlayer());
        HitNow();
    }
}

engine::Routine MeleeEnemyController::ShowToPlayer() {
    // Off for two physics steps and on again, so that an overlap with the trigger begins anew. The
    // reference is read again after the wait because the collider may be gone by then.
    if (engine::Collider* r = reach_.get()) r->SetEnabled(false);
    co_await engine::WaitForFixedUpdate();
    co_await engine::WaitForFixedUpdate();
    if (engine::Collider* r = reach_.get(); r && status != Status::Died) r->SetEnabled(true);
}

void MeleeEnemyController::GoToEnemy() {
    engine::NavMeshAgent* a = npc::Commandable(agent.get());
    engine::Transform* t = target.get();
    if (!a || !t) return;
    const float now = Now();
    if (now - lastTimeSend < kChaseSendPeriod) return;
    lastTimeSend = now;
    a->SetIsStopped(false);
    a->SetDestination(t->position());
    // Computed from the base `speed` and not from a->speed, so repeated orders do not multiply the
    // factor.
    a->speed = speed * kChaseSpeedFactor;
}

void MeleeEnemyController::HitNow() {
    // One draw in four (a 3 out of 0 to 3) skips the swing. Attack has set lastAttackTime already,
    // so the next chance comes a full attackPeriod later.
    if (engine::Random::Range(0, 3) == 3 || gettingHit) return;
    ++swingsStarted_;
    if (engine::Animator* animator = anim.get())
        animator->SetTrigger("Attack" + std::to_string(engine::Random::Range(1, 3)));
}

void MeleeEnemyController::HitBareHand() {
    LandBlow();
}

void MeleeEnemyController::HitByBaseball() {
    LandBlow();
}

void MeleeEnemyController::LandBlow() {
    // Time passes between the start of a swing and its blow, so target, status and distance are
    // checked again: a player who has left Reach() meanwhile takes no damage, and neither sound
    // nor alarm follows.
    engine::Transform* t = target.get();
    if (!t || !gameObject().activeInHierarchy() || status == Status::Died) return;
    HeroController* player = npc::LivePlayer();
    if (!player || t != &player->transform()) return;
    if (npc::GroundDistance(transform().position(), t->position()) > Reach()) return;
    player->GetDamagePlayer(damagePower);
    ++blowsLanded_;
    ++NpcStats::Get().meleeBlowsLanded;
    PlaySound(SoundType::Hit);
    CivilianController::AlarmAround(transform().position(), CivilianController::kBrawlAlarmRadius);
    if (player->Health <= 0) Idle();
}

// ---- damage

void MeleeEnemyController::GetDamage(int DamagePower, engine::Vector3 point) {
    (void)point;
    if (Health <= 0) return;
    // Clamped so that the test for exactly 0 also catches overkill: 10 Health less 25 gives 0, not
    // -15.
    Health = std::max(0, Health - DamagePower);
    if (engine::Slider* slider = HealthSlider.get()) slider->SetValue(static_cast<float>(Health));
    if (engine::ParticleSystem* blood = BloodParticle.get()) blood->Play();
    if (Health == 0) {
        if (ObjectiveChecker* checker = objectiveChecker.get()) {
            checker->Killed();
            if (!gameObject().activeInHierarchy()) {  // the checker took the enemy away
                // Die is not reached on this path, so the kill is counted here; otherwise Die
                // counts it.
                ++NpcStats::Get().enemiesKilled;
                return;
            }
        }
        Die();
        // Has to come after Die, whose StopAllCoroutines would end the flinch.
        StartFlinch();
        return;
    }
    TargetYourRival();
    if (engine::Random::Range(0, 4) == 0)
        if (engine::Animator* animator = anim.get()) animator->SetTrigger("GetHit");
    PlaySound(SoundType::GetDamage);
    StartFlinch();
}

void MeleeEnemyController::Die() {
    // Comes first, so that no waiting Decide or EngageAfterNotice can change the status of a body.
    StopAllCoroutines();
    if (engine::NavMeshAgent* a = agent.get(); a && a->enabled()) {
        if (npc::Commandable(a)) a->SetIsStopped(true);
        a->SetEnabled(false);
    }
    if (engine::Collider* body = cold.get()) body->SetEnabled(false);
    if (engine::Collider* r = reach_.get()) r->SetEnabled(false);
    status = Status::Died;
    target = nullptr;
    if (engine::Animator* animator = anim.get()) animator->SetTrigger("Die");
    if (engine::Slider* slider = HealthSlider.get()) slider->gameObject().SetActive(false);
    PlaySound(SoundType::Die);
    if (GainScript* loot = gains.get()) loot->Spread();
    ++NpcStats::Get().enemiesKilled;
    CivilianController::AlarmAround(transform().position(), CivilianController::kBrawlAlarmRadius);
    // The body stays for kCorpseSeconds. Only OnDisable takes it off the list, so code that walks
    // Active() can meet enemies with the status Died.
    engine::Object::Destroy(&gameObject(), kCorpseSeconds);
}

void MeleeEnemyController::StartFlinch() {
    // Only the first hit of a flinch saves the speed: a second one would save the 0 set by the first.
    if (!gettingHit) {
        const engine::NavMeshAgent* a = agent.get();
        flinchSpeed_ = a ? a->speed : 0.0f;
    }
    // A new hit restarts the flinch at full length. With an agent speed of 3.5 the first hit saves
    // 3.5 and a second one leaves that value alone, so 3.5 comes back at the end.
    StopCoroutine(flinchRoutine_);
    // The stopped routine can no longer clear the flag. If the object is inactive no new routine
    // starts, and a flag left set would keep Update from running.
    gettingHit = false;
    if (gameObject().activeInHierarchy()) flinchRoutine_ = StartCoroutine(Flinch());
}

engine::Routine MeleeEnemyController::Flinch() {
    gettingHit = true;
    if (engine::NavMeshAgent* a = agent.get()) a->speed = 0.0f;
    co_await engine::WaitForSeconds(kFlinchSeconds);
    if (engine::NavMeshAgent* a = agent.get()) a->speed = flinchSpeed_;
    gettingHit = false;
}

// ---- sounds

void MeleeEnemyController::PlaySound(SoundType type) {
    engine::AudioSource* voice = AudioSource.get();
    if (!voice) return;
    voice->loop = false;
    Clip clip;
    switch (type) {
        case SoundType::Die:
            clip = npc::PickClip(Audio_Die, warned_, kWarnDie, gameObject().name, "Audio_Die");
            break;
        case SoundType::Hit:
            clip = npc::PickClip(Audio_Attacks, warned_, kWarnAttacks, gameObject().name, "Audio_Attacks");
            break;
        case SoundType::Realize:
            clip = npc::PickClip(Audio_Realize, warned_, kWarnRealize, gameObject().name, "Audio_Realize");
            break;
        case SoundType::GetDamage:
            clip =
                npc::PickClip(Audio_GetDamage, warned_, kWarnGetDamage, gameObject().name, "Audio_GetDamage");
            break;
        case SoundType::Idle:
            // Idling has no clip list here; the voice replays the clip it already holds, if there
            // is one.
            if (voice->clip()) voice->Play();
            return;
    }
    if (!clip) return;
    voice->SetClip(std::move(clip));
    voice->Play();
}

}  // namespace MetroSandbox
