/*
 * Turns the objective records into hidden scene objects and hands them to the manager. Build goes
 * through the chain once, in order: it places an object, adds the trigger and checker if there is
 * an area, then the beacon and radar mark, moves the held items under it and hides it. Held items
 * and speakers are looked up in the scene, so they must have been built before. TypeOf, CheckerFor
 * and PlaceOf read only the city data and can be called before any object exists.
 */
#include "content/city/CityObjectives.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "content/city/CityMaterials.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "gameplay/hud/RadarItem.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveItem.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/missions/ObjectiveSpeaker.h"
#include "gameplay/missions/TimedRun.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using MetroSandbox::ObjectiveType;

const engine::Color kBeacon(1.0f, 0.78f, 0.15f, 0.4f);
constexpr float kBeaconBottom = 3.0f;  // above people and cars, so that it never veils what it marks
constexpr float kBeaconTop = 30.0f;
constexpr float kBeaconRadius = 0.6f;

// Position and rotation are world values, whatever the parent's pose, so callers pass city
// coordinates for nested objects too.
GameObject* Child(engine::Scene& scene, GameObject& parent, const std::string& name, const Vector3& position,
                  const Quaternion& rotation = Quaternion::identity()) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform().SetParent(&parent.transform(), false);
    go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

// A placed item of the city by id: the direct child of one of the root's groups (City/Vehicles/LevelCar).
GameObject* FindItem(GameObject& root, const std::string& id) {
    engine::Transform& r = root.transform();
    for (std::size_t i = 0; i < r.childCount(); ++i)
        if (engine::Transform* group = r.GetChild(i))
            if (engine::Transform* item = group->Find(id)) return &item->gameObject();
    return nullptr;
}

// The pointer leads into the list itself and is good only while the list is unchanged; null when
// no item has the id.
template <class T>
const T* ById(const std::vector<T>& list, const std::string& id) {
    for (const T& item : list)
        if (item.id == id) return &item;
    return nullptr;
}

// An objective with an area counts through its own trigger volume, so its target is not matched
// here; the `counted` ids are matched with or without an area.
bool Counts(const CityObjective& o, const std::string& id) {
    return (!o.hasArea && o.target == id) ||
           std::find(o.counted.begin(), o.counted.end(), id) != o.counted.end();
}

std::string DefaultIcon(ObjectiveType type) {
    switch (type) {
        case ObjectiveType::Time:
            return "shape/clock";
        case ObjectiveType::Go:
            return "shape/marker";
        case ObjectiveType::Speak:
            return "shape/speech";
        case ObjectiveType::Kill:
            return "shape/star";
        // Count leaves the switch and gets the diamond, as would a value that has no case.
        case ObjectiveType::Count:
            break;
    }
    return "shape/diamond";
}

// The light column that shows where an objective is, from the street and from above.
void Beacon(engine::Scene& scene, GameObject& object, const Vector3& base, CityMaterials& materials) {
    // The column is 27 m tall and centred 16.5 m above `base`, so it runs from 3 m to 30 m. The
    // scales below suit a cylinder mesh 1 wide and 2 tall: 13.5 on y gives the 27 m.
    const float height = kBeaconTop - kBeaconBottom;
    GameObject* beacon =
        Child(scene, object, "Beacon", base + Vector3(0.0f, kBeaconBottom + height * 0.5f, 0.0f));
    beacon->transform().SetLocalScale({kBeaconRadius * 2.0f, height * 0.5f, kBeaconRadius * 2.0f});
    beacon->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::PrimitiveMesh::Shared(engine::PrimitiveType::Cylinder));
    auto* renderer = beacon->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(materials.Get(engine::SurfaceKind::Emissive, kBeacon));
    // It stands for light, so it must not throw a shadow on the street.
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
}

MetroSandbox::ObjectiveItem Item(const CityObjective& o) {
    MetroSandbox::ObjectiveItem item;
    item.Speeches = o.speeches;
    item.Speecher = o.speaker;
    item.ShowSpeecherMarker = o.showSpeakerMarker;
    item.ObjectNameForTriggerAfterSpeechBeforeMission = o.afterSpeech.object;
    item.ObjectTagForTriggerAfterSpeechBeforeMission = o.afterSpeech.tag;
    item.EventNameForTriggerAfterSpeechBeforeMission = o.afterSpeech.event;
    item.ID = o.id;
    item.Title = o.title;
    item.Description = o.description;
    item.ObjectiveType = CityObjectives::TypeOf(o.type);
    // Reads the type set on the line before, so these two must stay in this order.
    item.Icon = o.icon.empty() ? DefaultIcon(item.ObjectiveType) : o.icon;
    item.CoinAmount = o.coins;
    item.R_ObjectiveAmount = item.ObjectiveAmount = o.amount;
    // Prefers `related` over the item's id, as CheckerFor does, so that a target's checker and
    // this record carry the same name.
    item.RelatedObjectName = o.related.empty() ? o.target : o.related;
    item.ObjectNameForTrigger = o.onClaim.object;
    item.ObjectTagForTrigger = o.onClaim.tag;
    item.EventNameForTrigger = o.onClaim.event;
    item.ShowMarker = o.showMarker;
    item.isHideObject = o.hideObject;
    item.R_SpeecIndex = item.SpeecIndex = 0;
    return item;
}

// For area objectives, whose checker sits on the objective's own object.
void AddChecker(GameObject& object, const CityObjectives::CheckerPlan& plan) {
    auto* checker = object.AddComponent<MetroSandbox::ObjectiveChecker>();
    checker->Name = plan.name;
    checker->objectiveType = plan.type;
    checker->isDestroy = false;
    checker->isLevelitem = plan.levelItem;
}

}  // namespace

// Names must match exactly, capitals included: "Go" is found, "go" is not and becomes Count like
// any other unknown name.
ObjectiveType CityObjectives::TypeOf(const std::string& name) {
    static const std::pair<const char*, ObjectiveType> kTypes[] = {{"Time", ObjectiveType::Time},
                                                                   {"Count", ObjectiveType::Count},
                                                                   {"Go", ObjectiveType::Go},
                                                                   {"Speak", ObjectiveType::Speak},
                                                                   {"Kill", ObjectiveType::Kill}};
    for (const auto& [n, type] : kTypes)
        if (name == n) return type;
    return ObjectiveType::Count;
}

std::optional<CityObjectives::CheckerPlan> CityObjectives::CheckerFor(const CityData& city,
                                                                      const std::string& id) {
    // The first match in file order wins: an item counted by the second and the fifth objective
    // gets the checker of the second.
    for (const CityObjective& o : city.objectives) {
        if (!Counts(o, id)) continue;
        CheckerPlan plan;
        plan.name = o.related.empty() ? id : o.related;
        plan.type = TypeOf(o.type);
        // Both conditions are needed: an item that is counted but not held by this objective stays
        // visible even when `hideObject` is set.
        plan.levelItem = o.hideObject && std::find(o.holds.begin(), o.holds.end(), id) != o.holds.end();
        return plan;
    }
    return std::nullopt;
}

// Ids are unique only within a kind, so the order of the lookups decides when two kinds share one:
// a vehicle comes before a key, a key before a character, and so on down.
Vector3 CityObjectives::PlaceOf(const CityData& city, const std::string& id) {
    if (const auto* v = ById(city.vehicles, id)) return v->position;
    if (const auto* k = ById(city.keys, id)) return k->position;
    if (const auto* c = ById(city.characters, id)) return c->position;
    if (const auto* e = ById(city.enemyPosts, id)) return e->position;
    if (const auto* p = ById(city.pickups, id)) return p->position;
    if (const auto* g = ById(city.garages, id)) return g->position;
    // A garage can also be named by its door; both ids give the garage's position, not the
    // doorway's.
    for (const CityGarage& g : city.garages)
        if (g.doorId == id) return g.position;
    if (const auto* h = ById(city.helipads, id)) return h->center;
    if (const auto* b = ById(city.blocks, id)) return b->rect.Center(city.kerbHeight);
    // A park has no rectangle of its own and takes its block's. If that block is not found, the
    // search goes on with the later kinds.
    if (const auto* p = ById(city.parks, id))
        if (const CityBlock* b = city.FindBlock(p->block)) return b->rect.Center(city.kerbHeight);
    if (const auto* a = ById(city.airfields, id)) return a->apron.Center(0.0f);
    // The middle of the pier's top face, so that the place is on the deck and not inside it.
    if (const auto* p = ById(city.piers, id))
        return {(p->min.x + p->max.x) * 0.5f, p->max.y, (p->min.z + p->max.z) * 0.5f};
    return Vector3::zero();
}

void CityObjectives::Build(engine::Scene& scene, GameObject& root, const CityData& city,
                           MetroSandbox::ObjectiveManager& manager) {
    // One cache for the whole chain, so that the beacons share a single material.
    CityMaterials materials;
    GameObject* group = Child(scene, root, "Objectives", Vector3::zero());
    std::vector<MetroSandbox::ObjectiveItem> items;
    std::vector<engine::Ref<GameObject>> objects;
    for (const CityObjective& o : city.objectives) {
        const CityObjectiveArea& area = o.area;
        // The target's place comes from the data, not from the scene, so this works even if the
        // item itself was not built.
        const Vector3 at = o.hasArea ? area.base : PlaceOf(city, o.target);
        GameObject* object = Child(scene, *group, "Objective_" + std::to_string(o.id), at,
                                   Quaternion::Euler(0.0f, o.hasArea ? area.yaw : 0.0f, 0.0f));
        if (o.hasArea) {
            auto* box = object->AddComponent<engine::BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize(area.size);
            // The centre is lifted by half the height so that the volume stands on the area's
            // base: one 4 m tall covers 0 to 4, not -2 to 2.
            box->SetCenter({0.0f, area.size.y * 0.5f, 0.0f});
            // Without a `related` name the checker takes the object's own, such as "Objective_3".
            AddChecker(*object, {o.related.empty() ? object->name : o.related, TypeOf(o.type), false});
        }
        Beacon(scene, *object, at, materials);
        object->AddComponent<MetroSandbox::RadarItem>()->TargetType = {
            "objective", "shape/star", engine::Color(1.0f, 0.8f, 0.15f, 1.0f)};
        for (const std::string& id : o.holds) {
            // `true` keeps the item's world pose, so it stays where it was placed. From then on it
            // is one level too deep for FindItem, so an item belongs to the first objective that
            // holds it.
            if (GameObject* held = FindItem(root, id))
                held->transform().SetParent(&object->transform(), true);
            else
                engine::Debug::LogWarning("City: objective " + std::to_string(o.id) + " holds \"" + id +
                                          "\", which was not built");
        }
        object->SetActive(false);
        // Both lists grow together, so one index gives an objective's record and its object;
        // skipping an objective in only one of them would shift the rest.
        items.push_back(Item(o));
        objects.emplace_back(object);
    }

    // The characters who speak in the chain answer the interact control.
    for (const CityCharacter& c : city.characters) {
        // Asked once per character, so somebody who speaks in several objectives still gets a
        // single ObjectiveSpeaker.
        const bool speaks = std::any_of(city.objectives.begin(), city.objectives.end(),
                                        [&](const CityObjective& o) { return o.speaker == c.id; });
        if (!speaks) continue;
        if (GameObject* character = FindItem(root, c.id))
            character->AddComponent<MetroSandbox::ObjectiveSpeaker>();
    }

    // The runs sit beside the objective objects, not under them, so hiding an objective leaves
    // them active.
    GameObject* runs = Child(scene, *group, "Runs", Vector3::zero());
    for (const CityRun& r : city.runs)
        Child(scene, *runs, r.id, Vector3::zero())->AddComponent<MetroSandbox::TimedRun>()->seconds =
            r.seconds;

    // Replaces the lists the manager had; both are handed over together, once complete, so that it
    // does not see them at different lengths.
    manager.Objectives = std::move(items);
    manager.ObjectiveObject = std::move(objects);
    manager.ResetObjectiveIndexOnStart = false;  // the city keeps the player's progress between sessions
}

}  // namespace content
