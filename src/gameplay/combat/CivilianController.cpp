#include "gameplay/combat/CivilianController.h"

#include <algorithm>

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
#include "gameplay/combat/GainScript.h"
#include "gameplay/combat/MeleeEnemyController.h"
#include "gameplay/combat/NpcParts.h"
#include "gameplay/combat/NpcStats.h"
#include "gameplay/hud/CityPointsManager.h"

namespace MetroSandbox {

namespace {

std::vector<CivilianController*>& Listed() {
    static std::vector<CivilianController*> list;
    return list;
}

enum WarnBits : std::uint32_t { kWarnPain = 1, kWarnDie = 2, kWarnNoHostile = 4 };

// The spread of the walking speed (m/s) and the whole-number running speeds of a flight.
constexpr float kWalkSpeedMin = 1.1f, kWalkSpeedMax = 1.2f;
constexpr int kRunSpeedMin = 4, kRunSpeedMax = 5;
// How far (metres, along the ground) the agent's destination may lie from the target before it is sent again.
constexpr float kDestinationDrift = 1.0f;

}  // namespace

const std::vector<CivilianController*>& CivilianController::Active() {
    return Listed();
}

void CivilianController::OnEnable() {
    activeSlot_ = static_cast<int>(Listed().size());
    Listed().push_back(this);
}

void CivilianController::OnDisable() {
    auto& list = Listed();
    if (activeSlot_ >= 0 && activeSlot_ < static_cast<int>(list.size()) && list[activeSlot_] == this) {
        list[activeSlot_] = list.back();
        list[activeSlot_]->activeSlot_ = activeSlot_;
        list.pop_back();
    }
    activeSlot_ = -1;
}

void CivilianController::Start() {
    Human::Start();
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!meleeEnemyController) meleeEnemyController = GetComponent<MeleeEnemyController>();
    if (CityPointsManager* points = CityPointsManager::Instance.get()) {
        // Off the mesh while it moves, so that the agent attaches to the mesh at the new place.
        engine::NavMeshAgent* a = agent.get();
        if (a) a->SetEnabled(false);
        transform().SetPosition(points->GetRandomSpawnPoint());
        if (a) a->SetEnabled(true);
    }
    StartWalk();
    gains = GetComponent<GainScript>();
}

void CivilianController::StartWalk() {
    StopCoroutine(walkRoutine_);
    if (gameObject().activeInHierarchy() && Health > 0) walkRoutine_ = StartCoroutine(SetTargetAndWalk());
}

engine::Routine CivilianController::SetTargetAndWalk() {
    if (engine::NavMeshAgent* a = npc::Commandable(agent.get())) a->SetIsStopped(true);
    co_await engine::WaitForSeconds(static_cast<float>(engine::Random::Range(1, 3)));
    // An agent still waiting for its mesh (or switched off for a moment) is waited for.
    while (!npc::Commandable(agent.get())) {
        if (!agent) co_return;
        co_await engine::WaitForSeconds(1.0f);
    }
    CityPointsManager* points = CityPointsManager::Instance.get();
    engine::Transform* next = points ? points->GetRandomTargetPoint() : nullptr;
    if (!next) co_return;  // nowhere to go: the civilian stands where it is
    engine::NavMeshAgent* a = agent.get();
    a->SetIsStopped(false);
    target = next;
    a->speed = engine::Random::Range(kWalkSpeedMin, kWalkSpeedMax);
    a->SetDestination(next->position());
    hasPath = true;
}

void CivilianController::Update() {
    engine::NavMeshAgent* a = agent.get();
    if (engine::Animator* anim = animator.get(); anim && a && a->isActiveAndEnabled())
        anim->SetFloat("Speed", a->velocity().magnitude());
    if (Health <= 0 || !hasPath) return;
    const float now = static_cast<float>(engine::Time::time);
    if (!(now > lastCheckTime + kCheckPeriod)) return;
    lastCheckTime = now;
    a = npc::Commandable(a);
    if (!a) return;
    engine::Transform* t = target.get();
    const float stop = a->stoppingDistance;
    // There: near the target, or at the end of a path that gets no nearer to it (a target off the mesh).
    const bool there = !t || npc::GroundDistance(transform().position(), t->position()) < stop ||
                       (a->hasPath() && !a->pathPending() && a->remainingDistance() <= stop);
    if (there) {
        hasPath = false;
        isEscaping = false;
        StartWalk();
        return;
    }
    a->SetIsStopped(false);
    // The same destination is asked for again only when the agent lost it: planning a path anew every half
    // second for every walker would be the crowd's largest cost, for the same path.
    if ((!a->hasPath() && !a->pathPending()) ||
        npc::GroundDistance(a->destination(), t->position()) > kDestinationDrift)
        a->SetDestination(t->position());
}

void CivilianController::EscapeSomewhere() {
    if (!gameObject().activeInHierarchy() || isEscaping || Health <= 0) return;
    CityPointsManager* points = CityPointsManager::Instance.get();
    engine::Transform* next = points ? points->GetRandomTargetPoint() : nullptr;
    engine::NavMeshAgent* a = npc::Commandable(agent.get());
    if (engine::Animator* anim = animator.get()) anim->SetTrigger("EscapeNow");
    if (!a || !next) return;      // nowhere to run: it startles and stays
    StopCoroutine(walkRoutine_);  // the end of a pause must not slow the flight to a walk
    ++NpcStats::Get().civiliansFled;
    isEscaping = true;
    a->SetIsStopped(true);
    target = next;
    a->speed = static_cast<float>(engine::Random::Range(kRunSpeedMin, kRunSpeedMax));
    a->SetIsStopped(false);
    a->SetDestination(next->position());
    hasPath = true;
}

void CivilianController::AlarmAround(const engine::Vector3& point, float radius) {
    for (CivilianController* c : Listed()) {
        if (!c->EscapeNPC || c->isEscaping || c->Health <= 0 || !c->isActiveAndEnabled()) continue;
        if (engine::Vector3::Distance(c->transform().position(), point) <= radius) c->EscapeSomewhere();
    }
}

void CivilianController::GetDamage(int DamagePower, engine::Vector3 point) {
    (void)point;
    if (Health < 1) return;
    Health = std::max(0, Health - DamagePower);
    if (engine::Slider* slider = HealthSlider.get()) slider->SetValue(static_cast<float>(Health));
    if (engine::ParticleSystem* blood = BloodParticle.get()) blood->Play();
    if (engine::AudioSource* voice = audioSource.get(); voice && !voice->isPlaying())
        PlayFrom(audioclipPain, kWarnPain, "audioclipPain");
    if (Health <= 0) {
        Die();
    } else if (EscapeNPC) {
        EscapeSomewhere();
    } else {
        TurnHostile();
    }
}

void CivilianController::TurnHostile() {
    MeleeEnemyController* melee = meleeEnemyController.get();
    if (!melee) {
        if (!(warned_ & kWarnNoHostile))
            engine::Debug::LogWarning(gameObject().name +
                                      ": no MeleeEnemyController to turn hostile; it flees");
        warned_ |= kWarnNoHostile;
        EscapeSomewhere();
        return;
    }
    StopCoroutine(walkRoutine_);
    hasPath = false;
    isEscaping = false;
    melee->SetEnabled(true);
    gameObject().tag = "Enemy";
    if (engine::Animator* anim = animator.get(); anim && hostileController)
        anim->SetRuntimeAnimatorController(hostileController);
    ++NpcStats::Get().civiliansTurnedHostile;
    engine::Object::Destroy(this);
}

void CivilianController::Die() {
    Health = 0;
    StopCoroutine(walkRoutine_);
    hasPath = false;
    isEscaping = false;
    if (engine::Animator* anim = animator.get()) anim->SetTrigger("Die");
    if (engine::Slider* slider = HealthSlider.get()) slider->gameObject().SetActive(false);
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>())
        collider->SetEnabled(false);
    if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(false);
    PlayFrom(audioclipDie, kWarnDie, "audioclipDie");
    ++NpcStats::Get().civiliansKilled;
    engine::Object::Destroy(&gameObject(), kCorpseSeconds);
    if (GainScript* loot = gains.get()) loot->Spread();
}

void CivilianController::PlayFrom(const std::vector<Clip>& clips, std::uint32_t bit, const char* list) {
    engine::AudioSource* voice = audioSource.get();
    if (!voice) return;
    Clip clip = npc::PickClip(clips, warned_, bit, gameObject().name, list);
    if (!clip) return;
    voice->loop = false;
    voice->SetClip(std::move(clip));
    voice->Play();
}

}  // namespace MetroSandbox
