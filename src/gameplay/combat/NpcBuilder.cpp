/*
 * Assembles people and cash drops from components in code. NpcAssets::Load gathers the animator
 * controllers and the sound table, and the builders for melee enemies, shooters and civilians take
 * that result together with their options. Each builder calls MakePerson for the common body,
 * copies the pointers it returns into a controller's fields and adds the loot last; melee enemies
 * and civilians also get a navigation agent. Missing assets do not stop a build: without a
 * controller there is no animator, and without clips the sound lists stay empty.
 */
#include "gameplay/combat/NpcBuilder.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Resources.h"
#include "gameplay/combat/CashScript.h"
#include "gameplay/combat/CivilianController.h"
#include "gameplay/combat/GainScript.h"
#include "gameplay/combat/MeleeEnemyController.h"
#include "gameplay/combat/NpcAnimationCulling.h"
#include "gameplay/combat/ShooterEnemyController.h"
#include "gameplay/models/Effects.h"
#include "gameplay/models/HumanoidModel.h"
#include "gameplay/models/ModelKit.h"
#include "gameplay/models/WeaponModels.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kBodyRadius = 0.3f;
constexpr float kBodyHeight = 1.8f;

// A missing resource costs a warning and gives null, which MakePerson takes to mean that the
// person gets no animator.
std::shared_ptr<const engine::AnimatorController> LoadController(const char* name) {
    const std::string resource = std::string("animation/") + name;
    if (auto text = engine::Resources::LoadText(resource))
        return engine::AnimatorController::Load(*text, resource);
    engine::Debug::LogWarning("NpcBuilder: the animator controller \"" + resource +
                              "\" is missing; those people stand still");
    return nullptr;
}

// Names the library does not know are left out, so the list keeps the order of the names but may
// be shorter than them, or empty.
std::vector<std::shared_ptr<const engine::AudioClip>> Clips(const NpcAssets& assets,
                                                            std::initializer_list<const char*> names) {
    std::vector<std::shared_ptr<const engine::AudioClip>> out;
    if (!assets.sounds) return out;
    for (const char* name : names)
        if (auto clip = assets.sounds->Find(name)) out.push_back(std::move(clip));
    return out;
}

// The pointers gathered while a person is put together, for the builders to copy into the
// controllers. The objects belong to the scene, not to this struct. The animator stays null when
// no controller was given, so code that uses it has to allow for that.
struct Person {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    engine::CapsuleCollider* solid = nullptr;
    engine::Animator* animator = nullptr;
    engine::AudioSource* voice = nullptr;
    engine::ParticleSystem* blood = nullptr;
    HumanoidParts model;
};

// The root with its reach, the body with its solid capsule and model, the blood, the animator and the voice.
Person MakePerson(engine::Scene& scene, GameObject* parent, const std::string& name, const std::string& tag,
                  const Vector3& position, float yaw, const HumanoidLook& look,
                  const std::shared_ptr<const engine::AnimatorController>& controller) {
    Person p;
    p.root = scene.CreateGameObject(name);
    if (parent) p.root->transform().SetParent(&parent->transform(), false);
    p.root->transform().SetPositionAndRotation(position, Quaternion::Euler(0.0f, yaw, 0.0f));
    p.root->tag = tag;
    // The trigger sits on the tagged root while the solid capsule sits on the child "Body". Being
    // separate colliders, they can be sized and switched off independently, as a dying melee enemy
    // does with both.
    auto* reach = p.root->AddComponent<engine::CapsuleCollider>();
    reach->SetIsTrigger(true);
    reach->SetRadius(NpcBuilder::kReachRadius);
    reach->SetHeight(2.0f);
    reach->SetCenter({0.0f, 1.0f, 0.0f});

    p.body = ModelKit::Node(p.root->transform(), "Body", Vector3::zero());
    p.solid = p.body->AddComponent<engine::CapsuleCollider>();
    p.solid->SetRadius(kBodyRadius);
    p.solid->SetHeight(kBodyHeight);
    // Half the height puts the capsule's bottom at the root's origin: a centre at 0.9 with a
    // height of 1.8 spans 0 to 1.8, so the root's position is where the feet stand.
    p.solid->SetCenter({0.0f, kBodyHeight * 0.5f, 0.0f});
    // Keeps the person out of a navigation mesh build; otherwise the body would be baked in as an
    // obstacle where it happened to stand.
    p.body->AddComponent<engine::NavMeshModifier>()->ignoreFromBuild = true;
    p.model = HumanoidModel::Build(*p.body, look);

    // The height follows the look, so the blood stays at the same part of the body for tall and
    // short people: a look 1.75 m tall puts it at 1.26 m.
    GameObject* bloodAt = ModelKit::Node(p.root->transform(), "Blood", {0.0f, look.height * 0.72f, 0.0f});
    auto* blood = bloodAt->AddComponent<engine::ParticleSystem>();
    blood->main.loop = false;
    blood->main.duration = 0.1f;
    blood->main.playOnAwake = false;
    blood->main.startLifetime = 0.45f;
    blood->main.startSpeed = 2.2f;
    blood->main.startSize = 0.08f;
    blood->main.startColor = Color(0.62f, 0.02f, 0.03f, 1.0f);
    blood->main.gravityModifier = 1.0f;
    // Droplets already in the air stay on their own path when the person moves or turns.
    blood->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // With no steady rate, the burst at time 0 is the only emission, so one play gives 12 droplets
    // and, as looping is off, then ends.
    blood->emission.rateOverTime = 0.0f;
    blood->emission.bursts = {{0.0f, 12}};
    blood->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    blood->shape.radius = 0.12f;
    blood->colorOverLifetime.enabled = true;
    blood->colorOverLifetime.end = Color(0.4f, 0.0f, 0.0f, 0.0f);
    p.blood = blood;

    // The culling component is added only along with an animator, and is given that same one, so
    // it has no need to search for it.
    if (controller) {
        p.animator = p.root->AddComponent<engine::Animator>(controller);
        p.root->AddComponent<NpcAnimationCulling>()->anim = p.animator;
    }
    p.voice = p.root->AddComponent<engine::AudioSource>();
    p.voice->playOnAwake = false;
    return p;
}

// The GainScript is added even when the cash is 0 or less; its list is then simply left without a
// drop.
void AddLoot(GameObject& root, int cash) {
    auto* gains = root.AddComponent<GainScript>();
    if (cash > 0) gains->gainables.push_back(NpcBuilder::CashDrop(cash));
}

// Serves both the plain melee enemy and the civilian who can turn hostile, which is why the agent
// and the figures come in as parameters. Health set here belongs to the melee component alone; a
// civilian on the same object keeps its own.
void SetUpMelee(MeleeEnemyController& melee, const Person& p, engine::NavMeshAgent* agent,
                const NpcAssets& assets, int health, float speed, int damage, float realizeRange) {
    melee.Health = health;
    melee.speed = speed;
    melee.damagePower = damage;
    melee.RealizeRange = realizeRange;
    melee.agent = agent;
    melee.anim = p.animator;
    melee.cold = p.solid;
    melee.AudioSource = p.voice;
    melee.BloodParticle = p.blood;
    melee.Audio_Attacks = Clips(assets, {"enemy_attack_1", "enemy_attack_2"});
    melee.Audio_Realize = Clips(assets, {"enemy_realize_1", "enemy_realize_2"});
    melee.Audio_Die = Clips(assets, {"enemy_die_1", "enemy_die_2"});
    melee.Audio_GetDamage = Clips(assets, {"enemy_pain_1", "enemy_pain_2"});
}

engine::NavMeshAgent* AddAgent(GameObject& root, float speed, float stoppingDistance) {
    auto* agent = root.AddComponent<engine::NavMeshAgent>();
    agent->speed = speed;
    agent->stoppingDistance = stoppingDistance;
    // Slightly wider than the solid capsule's 0.3, which leaves 5 cm between the body and the edge
    // of the agent.
    agent->radius = 0.35f;
    agent->height = kBodyHeight;
    agent->acceleration = 8.0f;
    // Taken from the melee controller's own constant, so the agent starts with the turning speed
    // that controller uses for walking.
    agent->angularSpeed = MeleeEnemyController::kPatrolTurnSpeed;
    return agent;
}

}  // namespace

NpcAssets NpcAssets::Load() {
    NpcAssets a;
    a.melee = LoadController("MeleeEnemy");
    a.meleeBat = LoadController("MeleeEnemyBat");
    a.shooter = LoadController("ShooterEnemy");
    a.civilian = LoadController("Bystander");
    auto library = std::make_shared<engine::AudioClipLibrary>();
    if (auto text = engine::Resources::LoadText("npc/NpcSounds"))
        library->Load(*text, "NpcSounds");
    else
        engine::Debug::LogWarning(
            "NpcBuilder: the sound table \"npc/NpcSounds\" is missing; people are silent");
    // The library is handed over even when its table was missing, so the pointer is set either way
    // and lookups in the empty library just find nothing.
    a.sounds = std::move(library);
    return a;
}

MeleeEnemyController* NpcBuilder::Melee(engine::Scene& scene, GameObject* parent, const NpcAssets& assets,
                                        const MeleeEnemyOptions& o) {
    HumanoidLook look = HumanoidLook::Varied(o.seed, HumanoidLook::Role::Enemy);
    Person p = MakePerson(scene, parent, o.name, "Enemy", o.position, o.yaw, look,
                          o.bat ? assets.meleeBat : assets.melee);
    if (o.bat && p.model.grip) WeaponModels::BuildBat(*p.model.grip)->SetActive(true);
    // The stopping distance also decides how near the player must be for a swing, since the
    // controller adds kReachSlack to it: 1.2 m here would give a reach of 1.5 m. Changing it moves
    // both the halt and the blow.
    engine::NavMeshAgent* agent = AddAgent(*p.root, o.speed, kMeleeStoppingDistance);
    auto* melee = p.root->AddComponent<MeleeEnemyController>();
    SetUpMelee(*melee, p, agent, assets, o.health, o.speed, o.damage, o.realizeRange);
    melee->isPatroller = o.patroller;
    for (engine::Transform* point : o.patrol) melee->Patrolling_Points.emplace_back(point);
    AddLoot(*p.root, o.cash);
    return melee;
}

ShooterEnemyController* NpcBuilder::Shooter(engine::Scene& scene, GameObject* parent, const NpcAssets& assets,
                                            const ShooterEnemyOptions& o) {
    HumanoidLook look = HumanoidLook::Varied(o.seed, HumanoidLook::Role::Enemy);
    Person p = MakePerson(scene, parent, o.name, "Enemy", o.position, o.yaw, look, assets.shooter);
    // Unlike the other two kinds, a shooter is given no navigation agent.
    auto* shooter = p.root->AddComponent<ShooterEnemyController>();
    shooter->Health = o.health;
    shooter->Range = o.range;
    shooter->damagePower = o.damage;
    shooter->anim = p.animator;
    shooter->Charactercollider = p.solid;
    shooter->AudioSource = p.voice;
    shooter->Audio_Attacks = Clips(assets, {"enemy_gunshot"});
    shooter->Audio_Realize = Clips(assets, {"enemy_realize_1", "enemy_realize_2"});
    shooter->Audio_Die = Clips(assets, {"enemy_die_1", "enemy_die_2"});
    shooter->Audio_GetDamage = Clips(assets, {"enemy_pain_1", "enemy_pain_2"});
    if (p.model.grip) {
        PistolParts pistol = WeaponModels::BuildPistol(*p.model.grip, WeaponType::Pistol2);
        if (pistol.root) pistol.root->SetActive(true);
        shooter->bulletStartPoint = pistol.firingPoint;
        shooter->muzzleFlash = pistol.muzzleFlash;
    }
    // Covers both a model without a grip and a pistol without a firing point, so a shooter leaves
    // here with a start point in either case. The substitute lies 0.6 m along z, outside the solid
    // capsule's radius of 0.3, so shots do not begin inside the shooter's own body.
    if (!shooter->bulletStartPoint) {
        GameObject* muzzle = ModelKit::Node(p.root->transform(), "Muzzle", {0.25f, 1.35f, 0.6f});
        shooter->bulletStartPoint = &muzzle->transform();
    }
    AddLoot(*p.root, o.cash);
    return shooter;
}

CivilianController* NpcBuilder::Civilian(engine::Scene& scene, GameObject* parent, const NpcAssets& assets,
                                         const CivilianOptions& o) {
    HumanoidLook look = HumanoidLook::Varied(o.seed, HumanoidLook::Role::Civilian);
    Person p = MakePerson(scene, parent, o.name, "Character", o.position, o.yaw, look, assets.civilian);
    engine::NavMeshAgent* agent = AddAgent(*p.root, 1.15f, kCivilianStoppingDistance);
    // Overrides the wider radius AddAgent has just set, so it must follow that call.
    agent->radius = 0.3f;
    // The civilian first, so that the player's blows and bullets (which look for the first Human) reach it.
    auto* civilian = p.root->AddComponent<CivilianController>();
    civilian->Health = o.health;
    civilian->EscapeNPC = o.escape;
    civilian->agent = agent;
    civilian->animator = p.animator;
    civilian->audioSource = p.voice;
    civilian->BloodParticle = p.blood;
    civilian->audioclipPain = Clips(assets, {"civilian_pain_1", "civilian_pain_2"});
    civilian->audioclipDie = Clips(assets, {"civilian_die_1"});
    // A civilian who escapes gets no melee component. Any other carries a dormant one that shares
    // its agent, animator, voice, blood and solid capsule, so only one of the two controllers
    // should be driving them at a time.
    if (!o.escape) {
        auto* melee = p.root->AddComponent<MeleeEnemyController>();
        // Switched off before it is set up, so that its per-frame step does not steer the shared
        // agent while the civilian is still peaceful.
        melee->SetEnabled(false);
        // The range is read from a default-built options object, so a civilian turned hostile
        // notices the player as far away as a melee enemy with default options, and follows if
        // that default changes.
        SetUpMelee(*melee, p, agent, assets, o.hostileHealth, o.hostileSpeed, o.hostileDamage,
                   MeleeEnemyOptions{}.realizeRange);
        civilian->meleeEnemyController = melee;
        civilian->hostileController = assets.melee;
    }
    // One call serves the whole object, so a civilian with a melee component still has a single
    // GainScript.
    AddLoot(*p.root, o.cash);
    return civilian;
}

// Returns a recipe, not an object: the function fills in the root it is given. The amount is
// captured by value because the function outlives this call.
engine::Prefab NpcBuilder::CashDrop(int amount) {
    return engine::Prefab("CashDrop", [amount](GameObject& root) {
        root.tag = "Cash";
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({0.8f, 1.0f, 0.8f});
        box->SetCenter({0.0f, -0.5f, 0.0f});  // dropped 1 m up: the volume reaches down to the ground
        auto* cash = root.AddComponent<CashScript>();
        cash->isGainable = true;
        cash->CashAmount = amount;
        engine::Transform& model =
            ModelKit::Node(root.transform(), "Model", Vector3(0.0f, -0.55f, 0.0f))->transform();
        const ModelKit::Look notes{Color(0.3f, 0.8f, 0.35f), engine::SurfaceKind::Emissive};
        // Stacks three bundles at heights 0, 0.05 and 0.1, turned by 0, 12 and 24 degrees. The
        // step exceeds the thickness of 0.045, which leaves a gap of 0.005 so that their faces do
        // not overlap.
        for (int k = 0; k < 3; ++k)
            ModelKit::Part(model, "Notes", engine::PrimitiveType::Cube,
                           {0.0f, 0.05f * static_cast<float>(k), 0.0f}, {0.42f, 0.045f, 0.22f}, notes,
                           Quaternion::Euler(0.0f, 12.0f * static_cast<float>(k), 0.0f));
    });
}

}  // namespace MetroSandbox
