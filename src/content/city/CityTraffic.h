#pragma once
// CityTraffic: puts the ambient traffic on the gameplay city's traffic objects (made by CityBuilder under
// City/Traffic) from the city's data: a CheckpointScript on every checkpoint (its speed limit and next
// checkpoints), a carspawnerscript on every spawner (its count, interval, reach and recklessness, and the
// city's traffic car templates), a StopScript on every stop line and an IntersectionScript on every junction
// (its lines in the order of their phases, an all-red clearance watched by a volume over the crossing), a
// taxi with its TaxiScript for every taxi route (CityTaxiDispatch sends it there and back), and the density
// keeper (TrafficDensity) on City/Traffic. Call inside the city's construction scope, after CityBuilder made
// the objects. Main thread only.

#include <cstdint>

#include "content/city/CityData.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace MetroSandbox {
struct CarLook;
}

namespace content {

class CityTraffic {
public:
    static constexpr int kTemplates = 12;           // car looks the spawners draw from
    static constexpr float kJunctionClearance = 4;  // most seconds of all red while a crossing clears
    static constexpr float kTaxiHeadStart = 24;     // metres past its start checkpoint a taxi is placed

    static void Build(engine::Scene& scene, engine::GameObject& cityRoot, const CityData& city);
    // A traffic car drawn as `look`: the physical car (TrafficCarBuilder) under a city car's model whose
    // wheels follow the colliders, exploding in fire and smoke.
    static engine::Prefab CarTemplate(const MetroSandbox::CarLook& look);
};

}  // namespace content
