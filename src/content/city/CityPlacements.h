#pragma once
// CityPlacements: the placed things of the city that the player meets, each under a group of the city root:
// parked cars (CarInteraction, turning into the car-physics package's car), bikes, boats at the piers, the
// helicopter and the airplane ("Vehicles"); the garages' lockable doors and their keys ("Garages", "Keys");
// pickups ("Pickups"); the characters that objectives name ("Characters"). An objective's target gets an
// ObjectiveChecker with the objective's kind and name. Private to content/city.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

struct CityData;
class CityMaterials;

class CityPlacements {
public:
    static void Build(engine::Scene& scene, engine::GameObject& root, const CityData& city,
                      CityMaterials& materials);
};

}  // namespace content
