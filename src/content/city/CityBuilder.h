#pragma once
// CityBuilder: makes the gameplay city's objects in a scene from its data and plan: the static solids (one
// object per solid, drawn as a scaled cube with its look, with a box collider when it is solid), the water
// volumes, the data objects of the traffic (checkpoints, spawner volumes, stop lines with their lights), the
// city points and enemy posts, and every placed thing the player meets (vehicles, garage doors and keys,
// pickups, characters). Everything hangs under one root object, "City", which carries the CityMap; each
// kind under a group object of its own ("Roads", "Buildings", "Vehicles", "Traffic", ...), each item named
// by its id. Call inside an Engine::ConstructionScope. Main thread only.

#include <memory>

#include "content/city/CityData.h"
#include "content/city/CityPlan.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

class CityBuilder {
public:
    static constexpr int kWaterLayer = 4;

    static engine::GameObject* Build(engine::Scene& scene, const std::shared_ptr<const CityData>& city,
                                     const CityPlan& plan);
};

}  // namespace content
