/*
 * Fills the city scene with its people from a finished CityData. Build loads the NPC assets once,
 * then runs three passes under the given root: the points manager, the enemies and the civilians.
 * Each pass finds or creates its group object by name. The points pass and the enemy patrols take
 * their points from child objects that already stand in those groups, so such objects must be in
 * the scene before Build runs. Enemies that count towards an objective also get a Kill checker
 * here.
 */
#include "content/city/CityCrowd.h"

#include <functional>
#include <string>
#include <vector>

#include "content/city/CityData.h"
#include "content/city/CityPlan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshAreas.h"
#include "gameplay/combat/CivilianController.h"
#include "gameplay/combat/MeleeEnemyController.h"
#include "gameplay/combat/NpcBuilder.h"
#include "gameplay/combat/ShooterEnemyController.h"
#include "gameplay/hud/CityPointsManager.h"
#include "gameplay/missions/ObjectiveChecker.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Transform;

// Reuses a group that Find already reaches from the root and creates one otherwise, so markers
// placed there earlier are kept. The result is not null, which lets the callers dereference it at
// once.
GameObject* Group(engine::Scene& scene, GameObject& root, const std::string& name) {
    if (Transform* t = root.transform().Find(name)) return &t->gameObject();
    GameObject* g = scene.CreateGameObject(name);
    g->transform().SetParent(&root.transform(), false);
    return g;
}

// Takes a snapshot of the direct children. A null parent gives an empty list, so callers can pass
// the result of Find straight in.
std::vector<Transform*> Children(Transform* parent) {
    std::vector<Transform*> out;
    if (!parent) return out;
    for (std::size_t i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i));
    return out;
}

// Keeps the low 24 bits of the hash. Equal ids give equal seeds within one run, but the standard
// does not promise the same hash in another build or library.
std::uint32_t Seed(const std::string& id) {
    return static_cast<std::uint32_t>(std::hash<std::string>{}(id)&0xffffffu);
}

// The Kill report name of a post: its own "checker", else that of a Kill objective aimed at it.
std::string CheckerName(const CityData& city, const CityEnemyPost& post) {
    if (!post.checker.empty()) return post.checker;
    // The first matching objective in list order decides. A Kill objective aimed at post "p1" with
    // an empty `related` gives "p1"; with `related` "gang" it gives "gang".
    for (const CityObjective& o : city.objectives)
        if (o.type == "Kill" && o.target == post.id) return o.related.empty() ? post.id : o.related;
    return {};
}

void Points(engine::Scene& scene, GameObject& root) {
    GameObject& group = *Group(scene, root, "CityPoints");
    auto* manager = group.AddComponent<MetroSandbox::CityPointsManager>();
    for (Transform* t : Children(group.transform().Find("SpawnPoints"))) manager->SpawnPoints.emplace_back(t);
    for (Transform* t : Children(group.transform().Find("TargetPoints")))
        manager->TargetPoints.emplace_back(t);
}

void Enemies(engine::Scene& scene, GameObject& root, const CityData& city,
             const MetroSandbox::NpcAssets& assets) {
    GameObject& group = *Group(scene, root, "Enemies");
    for (const CityEnemyPost& post : city.enemyPosts) {
        // The marker is the object named after the post. Without one the enemy hangs directly
        // under the group and has no patrol points.
        Transform* marker = group.transform().Find(post.id);
        GameObject& parent = marker ? marker->gameObject() : group;
        GameObject* enemy = nullptr;
        if (post.kind == EnemyKind::Melee) {
            MetroSandbox::MeleeEnemyOptions o;
            o.name = "Enemy";
            o.position = post.position;
            o.yaw = post.yaw;
            o.health = post.health;
            o.speed = post.speed;
            // Zero stands for the kind's own value: damage 0 becomes 5 here, while damage 12 stays
            // 12.
            o.damage = post.damage > 0 ? post.damage : CityCrowd::kMeleeDamage;
            o.realizeRange = post.range > 0.0f ? post.range : CityCrowd::kMeleeRange;
            o.bat = post.bat;
            o.seed = Seed(post.id);
            for (Transform* t : Children(marker))
                if (t->gameObject().name.rfind("Patrol", 0) == 0) o.patrol.push_back(t);
            // The patroller flag counts only when the marker supplied at least one point.
            o.patroller = post.patroller && !o.patrol.empty();
            enemy = &MetroSandbox::NpcBuilder::Melee(scene, &parent, assets, o)->gameObject();
        } else {
            MetroSandbox::ShooterEnemyOptions o;
            o.name = "Enemy";
            o.position = post.position;
            o.yaw = post.yaw;
            o.health = post.health;
            o.range = post.range > 0.0f ? post.range : CityCrowd::kShooterRange;
            o.damage = post.damage > 0 ? post.damage : CityCrowd::kShooterDamage;
            o.seed = Seed(post.id);
            enemy = &MetroSandbox::NpcBuilder::Shooter(scene, &parent, assets, o)->gameObject();
        }
        // An empty name leaves the enemy without a checker.
        const std::string checkerName = CheckerName(city, post);
        if (!checkerName.empty()) {
            auto* checker = enemy->AddComponent<MetroSandbox::ObjectiveChecker>();
            checker->Name = checkerName;
            checker->objectiveType = MetroSandbox::ObjectiveType::Kill;
            checker->isDestroy = false;  // the enemy's own death removes it
        }
    }
}

void Civilians(engine::Scene& scene, GameObject& root, const CityData& city,
               const MetroSandbox::NpcAssets& assets) {
    GameObject& group = *Group(scene, root, "Civilians");
    // Runs on across the templates, so spawn points are dealt out in turn: two templates of 2 over
    // 3 points use points 0, 1, 2, 0.
    std::size_t placed = 0;
    for (const CityCivilianTemplate& t : city.civilians) {
        for (int i = 0; i < t.count; ++i, ++placed) {
            MetroSandbox::CivilianOptions o;
            o.name = t.id + std::to_string(i);
            // A first place; each moves to a random spawn point on its first frame.
            if (!city.spawnPoints.empty())
                o.position = city.spawnPoints[placed % city.spawnPoints.size()].position;
            // Steps of 137 degrees spread the headings: 0, 137, 274, then 411 - 360 = 51.
            o.yaw = static_cast<float>((placed * 137) % 360);
            o.health = t.health;
            o.escape = t.escape;
            o.hostileHealth = t.hostileHealth;
            o.hostileSpeed = t.hostileSpeed;
            o.hostileDamage = t.hostileDamage;
            o.cash = t.cash;
            // Seeded from the numbered name, so people of one template do not share a seed by
            // sharing an id.
            o.seed = Seed(o.name);
            MetroSandbox::CivilianController* civilian =
                MetroSandbox::NpcBuilder::Civilian(scene, &group, assets, o);
            // Pedestrians keep off the carriageways: they cross the streets at the crossings only.
            if (engine::NavMeshAgent* agent = civilian->agent.get())
                agent->areaMask = engine::NavMeshAreas::AllAreas & ~(1 << CityAreas::Road);
        }
    }
}

}  // namespace

void CityCrowd::Build(engine::Scene& scene, GameObject& root, const CityData& city) {
    const MetroSandbox::NpcAssets assets = MetroSandbox::NpcAssets::Load();
    Points(scene, root);
    Enemies(scene, root, city, assets);
    Civilians(scene, root, city, assets);
}

}  // namespace content
