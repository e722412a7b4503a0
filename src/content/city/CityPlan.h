#pragma once
// CityPlan: the city's static solids, worked out from its data before any object exists: what each block,
// road, crossing, building, kerb, tree, quay, pier, ramp, runway and barrier is (a box with its pose), how it
// looks (surface kind and colour) and what it is for the walkable mesh (its area, or none). The scene build
// makes one object per solid; the walkable mesh is prepared from the same list (AddTo) while the load is
// still running, so both agree. Plain data; no engine objects.

#include <string>
#include <vector>

#include "content/city/CityData.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/SurfaceKind.h"

namespace engine {
class NavMeshSources;
}

namespace content {

// Areas of the city's walkable mesh: pedestrians' paths prefer sidewalks and crossings to roads.
struct CityAreas {
    static constexpr int Walkable = 0;
    static constexpr int NotWalkable = 1;
    static constexpr int Road = 3;
    static constexpr int Crossing = 4;
};

struct CitySolid {
    std::string name;
    std::string group;  // parent object under the city root: "Roads", "Blocks", "Buildings", ...
    engine::Vector3 center;
    engine::Vector3 size{1, 1, 1};
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::SurfaceKind surface = engine::SurfaceKind::Plain;
    engine::Color color{0, 0, 0, 0};  // alpha 0: the surface's usual colour
    float lanes = -1.0f;              // road markings, lanes per direction (-1: none set)
    engine::PrimitiveType shape = engine::PrimitiveType::Cube;  // how it is drawn (the collider is its box)
    bool collider = true;
    bool visible = true;
    int navArea = CityAreas::Walkable;
    bool navigation = true;  // part of the walkable-mesh build
};

class CityPlan {
public:
    std::vector<CitySolid> solids;

    static CityPlan Make(const CityData& city);
    // The solids that take part in the walkable mesh.
    void AddTo(engine::NavMeshSources& sources) const;
    int Count(const std::string& group) const;
};

}  // namespace content
