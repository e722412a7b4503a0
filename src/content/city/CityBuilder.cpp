// CityBuilder: the static city and its data objects. The placed things the player meets are in
// CityPlacements.cpp.

#include "content/city/CityBuilder.h"

#include <map>
#include <string>

#include "content/city/CityCrowd.h"
#include "content/city/CityMap.h"
#include "content/city/CityMaterials.h"
#include "content/city/CityPlacements.h"
#include "content/city/CityTraffic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Finds or creates the group objects under the root by path, so that items of one kind share a
// parent. A group is made on first use, so a kind without items usually leaves no empty group
// behind. It holds references and bare pointers, so it must not outlive the scene or the root.
class Groups {
public:
    Groups(engine::Scene& scene, GameObject& root) : scene_(scene), root_(root) {}
    // Creates missing parents by calling itself with the path up to the last slash. For
    // "Traffic/Spawners" the parent is groups["Traffic"], made under the root if new, and the new
    // object is named "Spawners". The whole path is the key, so equal last names under different
    // parents stay apart.
    GameObject& operator[](const std::string& path) {
        auto it = groups_.find(path);
        if (it != groups_.end()) return *it->second;
        GameObject* parent = &root_;
        const auto cut = path.rfind('/');
        std::string name = path;
        if (cut != std::string::npos) {
            parent = &(*this)[path.substr(0, cut)];
            name = path.substr(cut + 1);
        }
        GameObject* g = scene_.CreateGameObject(name);
        g->transform().SetParent(&parent->transform(), false);
        groups_[path] = g;
        return *g;
    }

private:
    engine::Scene& scene_;
    GameObject& root_;
    std::map<std::string, GameObject*> groups_;
};

// Position and rotation are world values, set after parenting. Callers rely on this when they pass
// city coordinates for a child of a moved or turned object, such as a patrol point under its post.
GameObject* Child(engine::Scene& scene, GameObject& parent, const std::string& name, const Vector3& position,
                  const Quaternion& rotation = Quaternion::identity()) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform().SetParent(&parent.transform(), false);
    go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

void Draw(GameObject& go, std::shared_ptr<engine::Material> material,
          engine::PrimitiveType shape = engine::PrimitiveType::Cube) {
    go.AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh::Shared(shape));
    go.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

// The given position is the middle of the volume's floor: the box is raised by half its height, so
// a 2 m tall checkpoint at y = 0 covers y 0 to 2.
GameObject* Trigger(engine::Scene& scene, GameObject& parent, const std::string& name,
                    const Vector3& position, float yaw, const Vector3& size) {
    GameObject* go = Child(scene, parent, name, position, Quaternion::Euler(0.0f, yaw, 0.0f));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
    return go;
}

// Solids one stands, lands and drives on are tagged "Ground" (the aircraft's touchdowns, missiles).
bool GroundGroup(const std::string& group) {
    // These must match the solids' group names exactly, so a renamed group loses the tag.
    static const char* const kGround[] = {"Roads", "Blocks", "Grounds", "Airfield", "Helipad", "Harbour"};
    for (const char* g : kGround)
        if (group == g) return true;
    return false;
}

void Solids(engine::Scene& scene, Groups& groups, const CityPlan& plan, CityMaterials& materials) {
    for (const CitySolid& s : plan.solids) {
        GameObject* go = Child(scene, groups[s.group], s.name, s.center, s.rotation);
        if (GroundGroup(s.group)) go->tag = "Ground";
        go->transform().SetLocalScale(s.size);
        if (s.visible && s.shape == engine::PrimitiveType::Cylinder) {
            // The cylinder primitive is 2 m tall: drawn by a child at half height so that it fills the solid.
            GameObject* mesh = Child(scene, *go, "Mesh", s.center, s.rotation);
            // The parent's scale already holds the solid's size, so for a 6 m tall solid the mesh
            // comes to 2 x 0.5 x 6 = 6 m.
            mesh->transform().SetLocalScale({1.0f, 0.5f, 1.0f});
            Draw(*mesh, materials.Get(s.surface, s.color, s.lanes), s.shape);
        } else if (s.visible) {
            Draw(*go, materials.Get(s.surface, s.color, s.lanes), s.shape);
        }
        // A solid without a collider gets no navigation modifier either, while an invisible one
        // with a collider still gets its box.
        if (!s.collider) continue;
        go->AddComponent<engine::BoxCollider>();  // a unit box, scaled to the solid's size
        // With navigation off the solid is left out of the navigation build. Otherwise only an
        // area other than Walkable needs an override, so plain walkable solids carry no modifier.
        if (!s.navigation) {
            go->AddComponent<engine::NavMeshModifier>()->ignoreFromBuild = true;
        } else if (s.navArea != CityAreas::Walkable) {
            auto* modifier = go->AddComponent<engine::NavMeshModifier>();
            modifier->overrideArea = true;
            modifier->area = s.navArea;
        }
    }
}

void WaterVolumes(engine::Scene& scene, Groups& groups, const CityData& city) {
    for (const CityWater& w : city.water) {
        GameObject* go = Child(scene, groups["Water"], w.id,
                               {(w.min.x + w.max.x) * 0.5f, w.surface, (w.min.z + w.max.z) * 0.5f});
        go->tag = "Water";
        go->layer = CityBuilder::kWaterLayer;
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(w.max - w.min);
        // The object stands at the surface height, not at the middle of the volume, so the box is
        // shifted to make up for it. With min.y -4, max.y 0 and surface -1 the shift is -2 - (-1)
        // = -1, which puts the box's middle at y = -2.
        box->SetCenter({0.0f, (w.min.y + w.max.y) * 0.5f - w.surface, 0.0f});
    }
}

void Traffic(engine::Scene& scene, Groups& groups, const CityData& city, CityMaterials& materials) {
    for (const CityCheckpoint& k : city.checkpoints)
        Trigger(scene, groups["Traffic/Checkpoints"], k.id, k.position, k.yaw, {city.laneWidth, 2.0f, 3.0f});
    for (const CitySpawner& s : city.spawners)
        Trigger(scene, groups["Traffic/Spawners"], s.id, s.position, s.yaw, s.size);
    // The three materials are fetched once and shared by all stop lines.
    const auto red = materials.Get(engine::SurfaceKind::Emissive, Color(1.0f, 0.0f, 0.0f, 1.0f));
    const auto bar = materials.Get(engine::SurfaceKind::Plain, Color(0.93f, 0.93f, 0.9f, 1.0f));
    const auto pole = materials.Get(engine::SurfaceKind::Plain, Color(0.2f, 0.21f, 0.23f, 1.0f));
    for (const CitySignal& signal : city.signals) {
        GameObject& junction = groups["Traffic/Intersections/" + signal.id];
        for (const CityStopLine& line : signal.stopLines) {
            GameObject* stop = Trigger(scene, junction, line.id, line.position, line.yaw, line.size);
            // The bar, pole and light are children of the volume but are placed in world
            // coordinates, so their offsets have to be turned by the line's yaw first.
            const Quaternion turn = Quaternion::Euler(0.0f, line.yaw, 0.0f);
            // The white line across the lane where cars wait, at the volume's front edge.
            GameObject* mark = Child(scene, *stop, "StopBar",
                                     line.position + turn * Vector3(0.0f, 0.006f, line.size.z * 0.5f), turn);
            // The bar is 0.01 thick and centred at 0.006, so its underside is 0.001 above the
            // line's position.
            mark->transform().SetLocalScale({line.size.x, 0.01f, 0.4f});
            Draw(*mark, bar);
            // Its light, on a pole at the kerb to the right of the lane: red until the phases run.
            const Vector3 kerb =
                line.position + turn * Vector3(line.size.x * 0.5f + 1.2f, 0.0f, line.size.z * 0.5f);
            // The kerb point lies 1.2 m beyond the volume's right edge, so 3.2 m from the middle
            // of a 4 m wide one. The pole is 3.2 m tall and centred at 1.6, so it stands on that
            // point, and the light at 3.4 sits just above its top.
            GameObject* post = Child(scene, *stop, "Pole", kerb + Vector3(0.0f, 1.6f, 0.0f), turn);
            post->transform().SetLocalScale({0.15f, 3.2f, 0.15f});
            Draw(*post, pole);
            GameObject* light = Child(scene, *stop, "Light", kerb + Vector3(0.0f, 3.4f, 0.0f), turn);
            light->transform().SetLocalScale({0.35f, 0.35f, 0.35f});
            Draw(*light, red);
        }
    }
}

// Spawn and target points get only a name and a position, with no components added.
void Points(engine::Scene& scene, Groups& groups, const CityData& city) {
    for (const CityPoint& p : city.spawnPoints)
        Child(scene, groups["CityPoints/SpawnPoints"], p.id, p.position);
    for (const CityPoint& p : city.targetPoints)
        Child(scene, groups["CityPoints/TargetPoints"], p.id, p.position);
    for (const CityEnemyPost& e : city.enemyPosts) {
        GameObject* post =
            Child(scene, groups["Enemies"], e.id, e.position, Quaternion::Euler(0.0f, e.yaw, 0.0f));
        // Patrol points are numbered from 0 in list order, so the names run without gaps.
        for (std::size_t i = 0; i < e.patrol.size(); ++i)
            Child(scene, *post, "Patrol" + std::to_string(i), e.patrol[i]);
    }
}

}  // namespace

// city must not be null, as it is dereferenced below. The solids come from plan and the rest from
// city, so both have to describe the same city. The groups last only for this call; the traffic,
// placement and crowd builders are given the root instead.
engine::GameObject* CityBuilder::Build(engine::Scene& scene, const std::shared_ptr<const CityData>& city,
                                       const CityPlan& plan) {
    GameObject* root = scene.CreateGameObject("City");
    root->AddComponent<CityMap>()->city = city;
    Groups groups(scene, *root);
    CityMaterials materials;
    Solids(scene, groups, plan, materials);
    WaterVolumes(scene, groups, *city);
    Traffic(scene, groups, *city, materials);
    CityTraffic::Build(scene, *root, *city);
    Points(scene, groups, *city);
    CityPlacements::Build(scene, *root, *city, materials);
    CityCrowd::Build(scene, *root, *city);
    return root;
}

}  // namespace content
