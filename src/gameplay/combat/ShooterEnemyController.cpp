/*
 * Runs an armed enemy that fires at the player from where it stands. Update polls for the player;
 * Realize notices him and starts Engage, which after a delay sets Hitting, and in that state
 * Attack turns, waits out the period and calls ShootNow. GetDamage skips the notice and goes
 * straight to Hitting, or ends in Die. The status field steers all this, and Idle, Realize and
 * Attack return early on a corpse. Hitting relies on target, which Idle and Die clear.
 */
#include "gameplay/combat/ShooterEnemyController.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "gameplay/combat/BulletScript.h"
#include "gameplay/combat/CivilianController.h"
#include "gameplay/combat/GainScript.h"
#include "gameplay/combat/GenericObjectPool.h"
#include "gameplay/combat/NpcParts.h"
#include "gameplay/combat/NpcStats.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

namespace {

// Raw pointers are enough here because OnEnable adds and OnDisable removes the entry. The order is
// not stable, see OnDisable.
std::vector<ShooterEnemyController*>& Listed() {
    static std::vector<ShooterEnemyController*> list;
    return list;
}

float Now() {
    return static_cast<float>(engine::Time::time);
}

// One bit per clip list in warned_, so an empty list is reported once per enemy and does not hide
// a warning about another list.
enum WarnBits : std::uint32_t { kWarnAttacks = 1, kWarnRealize = 2, kWarnDie = 4, kWarnGetDamage = 8 };

}  // namespace

const std::vector<ShooterEnemyController*>& ShooterEnemyController::Active() {
    return Listed();
}

void ShooterEnemyController::Awake() {
    objectiveChecker = GetComponent<ObjectiveChecker>();
    // The first trigger found is taken as the reach volume; with none, reach_ stays empty and
    // ShowToPlayer is not started.
    for (engine::Collider* c : GetComponents<engine::Collider>())
        if (c->isTrigger()) {
            reach_ = c;
            break;
        }
}

void ShooterEnemyController::OnEnable() {
    // Listing comes before the check for a body, so corpses remain in Active() and the report can
    // count them as Died.
    activeSlot_ = static_cast<int>(Listed().size());
    Listed().push_back(this);
    // The configured period is saved once. Without this, each enabling would jitter the previous
    // jittered value and the period would drift.
    if (!basesTaken_) {
        baseAttackPeriod_ = attackPeriod;
        basesTaken_ = true;
    }
    if (status == Status::Died) return;  // a body stays a body
    // A slightly different period for each enemy keeps a group from firing in step.
    attackPeriod =
        engine::Random::Range(baseAttackPeriod_ - kPeriodJitter, baseAttackPeriod_ + kPeriodJitter);
    Idle();
    gains = GetComponent<GainScript>();
}

void ShooterEnemyController::OnDisable() {
    auto& list = Listed();
    // Removes the entry in constant time by moving the last one into its slot: in [A, B, C],
    // disabling B puts C in slot 1, tells C so, and leaves [A, C]. Code that walks Active() while
    // disabling enemies can miss the moved one.
    if (activeSlot_ >= 0 && activeSlot_ < static_cast<int>(list.size()) && list[activeSlot_] == this) {
        list[activeSlot_] = list.back();
        list[activeSlot_]->activeSlot_ = activeSlot_;
        list.pop_back();
    }
    // Cleared last, because an enemy that was itself the last entry has just had its slot written
    // again.
    activeSlot_ = -1;
}

void ShooterEnemyController::SetAttackReady(bool ready) {
    attackReady_ = ready;
    if (engine::Animator* animator = anim.get()) animator->SetBool("AttackReady", ready);
}

// ---- the state machine

void ShooterEnemyController::Idle() {
    if (status == Status::Died) return;
    target = nullptr;
    // The triggers fire only on a real change of status. Clearing the two notice triggers keeps a
    // pending notice animation from playing after the return to idle.
    if (status != Status::Idle) {
        if (engine::Animator* animator = anim.get()) {
            animator->SetTrigger("ReturnToIdle");
            animator->ResetTrigger("Realize1");
            animator->ResetTrigger("Realize2");
        }
        SetAttackReady(false);
    }
    status = Status::Idle;
}

void ShooterEnemyController::Update() {
    // A flinch suspends both attacking and noticing until Flinch clears the flag.
    if (status == Status::Died || gettingHit || Health <= 0) return;
    if (status == Status::Hitting) Attack();
    NoticeCheck();
}

void ShooterEnemyController::NoticeCheck() {
    HeroController* player = npc::LivePlayer();
    if (!player) return;
    const float now = Now();
    // The distance check runs at most once per kNoticePeriod, not every frame.
    if (!(now > lastCheckForRealize + kNoticePeriod)) return;
    lastCheckForRealize = now;
    if (status == Status::Died) return;
    distance = engine::Vector3::Distance(transform().position(), player->transform().position());
    // Realizing is left out, so a notice under way is not started again. For Hitting, Realize
    // matters just when the player has died: it then returns the enemy to Idle.
    if (distance < Range && (status == Status::Hitting || status == Status::Moving || status == Status::Idle))
        Realize();
}

void ShooterEnemyController::Realize() {
    if (status == Status::Died) return;
    HeroController* player = npc::LivePlayer();
    if (!player || player->Health <= 0) {
        Idle();
        return;
    }
    if (status == Status::Hitting) return;
    npc::TurnTowards(transform(), player->transform().position(), 1.0f);
    status = Status::Realizing;
    PlaySound(SoundType::Realize);
    ++NpcStats::Get().enemiesNoticed;
    // Coroutines need an active object, so nothing is started on one that is switched off.
    if (!gameObject().activeInHierarchy()) return;
    // Both ends are included, so 1 and 2 out of 0 to 2 give the quick, unanimated reaction two
    // times in three; the rest play one of two notice animations and wait kSlowEngage.
    if (engine::Random::Range(0, 2) != 0) {
        StartCoroutine(Engage(kQuickEngage));
    } else {
        if (engine::Animator* animator = anim.get())
            animator->SetTrigger("Realize" + std::to_string(engine::Random::Range(1, 2)));
        StartCoroutine(Engage(kSlowEngage));
    }
}

// The wait needs no second check for death, because Die stops the coroutines. The player is looked
// up again afterwards, since he may have left meanwhile; a null target then makes the next Attack
// fall back to Idle.
engine::Routine ShooterEnemyController::Engage(float delay) {
    if (status == Status::Died) co_return;
    co_await engine::WaitForSeconds(delay);
    HeroController* player = npc::LivePlayer();
    target = player ? &player->transform() : nullptr;
    status = Status::Hitting;
}

// Enters the fight at once, without the notice or its delay; GetDamage uses it when a wounded
// enemy survives.
void ShooterEnemyController::TargetYourRival() {
    HeroController* player = npc::LivePlayer();
    target = player ? &player->transform() : nullptr;
    status = Status::Hitting;
}

void ShooterEnemyController::Attack() {
    if (status == Status::Died) return;
    engine::Transform* t = target.get();
    if (!t) {
        Idle();
        return;  // nothing to turn to
    }
    // Turning happens every frame, before the period check, so the enemy follows the player
    // between shots. At 60 frames a second it covers about 8 percent of the remaining angle per
    // frame; from 0.2 s per frame on it turns at once.
    npc::TurnTowards(transform(), t->position(), engine::Time::deltaTime * 5.0f);
    const float now = Now();
    if (now - lastAttackTime < attackPeriod) return;
    // The period restarts with every attempt, including those that end without a shot.
    lastAttackTime = now;
    HeroController* player = npc::LivePlayer();
    if (!t->gameObject().activeInHierarchy() || !player || player->Health <= 0) {
        Idle();
        return;
    }
    distance = engine::Vector3::Distance(transform().position(), t->position());
    if (distance > Range) {
        Idle();
        return;
    }
    // Only one such routine runs at a time; overlapping ones would switch the reach trigger on and
    // off out of turn.
    if (reach_ && !showRoutine_.running() && npc::PlayerNeedsTarget(*player, transform(), 2.5f))
        showRoutine_ = StartCoroutine(ShowToPlayer());
    // The first attempt after idling just raises the weapon, and firing waits for a later one,
    // which gives the animation a period to get there.
    const bool wasReady = attackReady_;
    if (!wasReady) SetAttackReady(true);
    if (engine::Random::Range(0, 3) == 0 && now - lastRealizeSound > kRealizeSoundGap) {
        lastRealizeSound = now;
        PlaySound(SoundType::Realize);
    }
    // Seven values of ten fire. With a period of 2 s that averages one shot in about 2.9 s.
    if (wasReady && status == Status::Hitting && engine::Random::Range(0, 9) <= 6) ShootNow();
}

void ShooterEnemyController::ShootNow() {
    engine::Transform* muzzle = bulletStartPoint.get();
    engine::Transform* t = target.get();
    // Without a muzzle or a target nothing is taken from the pool.
    if (status == Status::Died || !gameObject().activeInHierarchy() || !muzzle || !t) return;
    GenericObjectPool* pool = GenericObjectPool::Get();
    engine::GameObject* shot =
        pool ? pool->SpawnFromPool(enemyBulletPoolTag, muzzle->position(), muzzle->rotation()) : nullptr;
    bullet = shot;
    if (!shot) return;
    auto* script = shot->GetComponent<BulletScript>();
    // A pooled bullet may still carry the motion of its last flight, so it is stopped before the
    // new impulse is added; otherwise the two would combine.
    if (engine::Rigidbody* body = script ? script->rb.get() : shot->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
    } else if (script) {
        script->SetVelocity(engine::Vector3::zero());
    }
    // The target position is at the feet, so the aim is spread from there up to 1.5 m and by half
    // a metre to either side, which lets some shots miss.
    const engine::Vector3 aim =
        t->position() + engine::Vector3(engine::Random::Range(-0.5f, 0.5f), engine::Random::Range(0.0f, 1.5f),
                                        engine::Random::Range(-0.5f, 0.5f));
    shot->transform().LookAt(aim);
    const engine::Vector3 push = shot->transform().forward() * kShotImpulse;
    // The script receives the impulse, damage and pool tags. An object without BulletScript is
    // merely pushed through its Rigidbody and carries no damage from here.
    if (script) {
        script->AddImpulse(push);
        script->EnemyShooted(damagePower);
        script->poolTag = enemyBulletPoolTag;
        script->impactParticlePoolTag = enemyImpactParticlePoolTag;
        script->shooter = &gameObject();  // never its own body, whatever the muzzle overlaps
    } else if (auto* body = shot->GetComponent<engine::Rigidbody>()) {
        body->AddForce(push, engine::ForceMode::Impulse);
    }
    lastAttackTime = Now();
    if (engine::ParticleSystem* flash = muzzleFlash.get()) flash->Play();
    ++shotsFired_;
    ++NpcStats::Get().enemyShots;
    PlaySound(SoundType::Hit);
    CivilianController::AlarmAround(muzzle->position(), CivilianController::kGunfireAlarmRadius);
}

// ---- damage

void ShooterEnemyController::GetDamage(int DamagePower, engine::Vector3 point) {
    (void)point;
    // Hits on an enemy already at 0 are ignored, so a death is not handled twice.
    if (Health <= 0) return;
    // Clamped at 0: 10 health less 25 damage gives 0, not -15, and the test for exactly 0 below
    // depends on this.
    Health = std::max(0, Health - DamagePower);
    if (engine::Slider* slider = HealthSlider.get()) slider->SetValue(static_cast<float>(Health));
    // One roll in five is 0; it decides both the hit animation and the pause in Flinch, so the two
    // go together.
    const int a = engine::Random::Range(0, 4);
    if (Health == 0) {
        if (ObjectiveChecker* checker = objectiveChecker.get()) {
            checker->Killed();
            // Die does not run in this case, so the kill is counted here.
            if (!gameObject().activeInHierarchy()) {  // the checker took the enemy away
                ++NpcStats::Get().enemiesKilled;
                return;
            }
        }
        Die();
    } else {
        TargetYourRival();
        if (a == 0)
            if (engine::Animator* animator = anim.get()) animator->SetTrigger("GetHit");
        PlaySound(SoundType::GetDamage);
    }
    if (a == 0 && gameObject().activeInHierarchy()) StartCoroutine(Flinch());
}

// Turning the trigger off for two physics steps and on again makes the player's side see a fresh
// entry. The last check keeps a dead enemy's trigger off.
engine::Routine ShooterEnemyController::ShowToPlayer() {
    if (engine::Collider* r = reach_.get()) r->SetEnabled(false);
    co_await engine::WaitForFixedUpdate();
    co_await engine::WaitForFixedUpdate();
    if (engine::Collider* r = reach_.get(); r && status != Status::Died) r->SetEnabled(true);
}

engine::Routine ShooterEnemyController::Flinch() {
    gettingHit = true;
    co_await engine::WaitForSeconds(kFlinchSeconds);
    gettingHit = false;
}

void ShooterEnemyController::Die() {
    Health = 0;
    status = Status::Died;
    // Stopped after the status is set, so that a waiting Engage cannot put the corpse back into
    // Hitting. That also cuts off a running Flinch, hence the flag is cleared by hand.
    StopAllCoroutines();
    gettingHit = false;
    target = nullptr;
    engine::Collider* body = Charactercollider.get();
    // Disabled at once so the body stops blocking bullets and the player, while the object itself
    // stays visible for kCorpseSeconds.
    if (body) body->SetEnabled(false);
    if (engine::Collider* r = reach_.get()) r->SetEnabled(false);
    PlaySound(SoundType::Die);
    if (engine::Animator* animator = anim.get()) animator->SetTrigger("Die");
    if (engine::Slider* slider = HealthSlider.get()) slider->gameObject().SetActive(false);
    if (GainScript* loot = gains.get()) loot->Spread();
    ++NpcStats::Get().enemiesKilled;
    CivilianController::AlarmAround(transform().position(), CivilianController::kBrawlAlarmRadius);
    engine::Object::Destroy(&gameObject(), kCorpseSeconds);
    if (auto* rigid = GetComponent<engine::Rigidbody>()) engine::Object::Destroy(rigid);
    if (body) engine::Object::Destroy(body);
}

// ---- sounds

void ShooterEnemyController::PlaySound(SoundType type) {
    // An enemy without an AudioSource is silent, and the fight goes on unaffected.
    engine::AudioSource* voice = AudioSource.get();
    if (!voice) return;
    voice->loop = false;
    Clip clip;
    float volume = voice->volume();
    switch (type) {
        case SoundType::Die:
            clip = npc::PickClip(Audio_Die, warned_, kWarnDie, gameObject().name, "Audio_Die");
            volume = 0.4f;
            break;
        case SoundType::Hit:
            clip = npc::PickClip(Audio_Attacks, warned_, kWarnAttacks, gameObject().name, "Audio_Attacks");
            volume = 0.4f;
            break;
        case SoundType::Realize:
            clip = npc::PickClip(Audio_Realize, warned_, kWarnRealize, gameObject().name, "Audio_Realize");
            volume = 0.1f;
            break;
        case SoundType::GetDamage:
            clip =
                npc::PickClip(Audio_GetDamage, warned_, kWarnGetDamage, gameObject().name, "Audio_GetDamage");
            volume = 0.5f;
            break;
        case SoundType::Idle:
            // Replays whatever clip is already set, at its present volume, and skips the clip
            // change below.
            if (voice->clip()) voice->Play();
            return;
    }
    // An empty list or an empty entry leaves the source's current clip and volume untouched.
    if (!clip) return;
    voice->SetClip(std::move(clip));
    voice->SetVolume(volume);
    voice->Play();
}

}  // namespace MetroSandbox
