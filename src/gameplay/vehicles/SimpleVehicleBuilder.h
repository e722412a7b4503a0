#pragma once
// SimpleVehicleBuilder: puts the game's own vehicles together on a root object standing on the ground
// (facing +Z), for the scenes that place them:
//
//   Bike(root, paint)   a BikeController on a body kept upright by its constraints, two wheel colliders,
//                       the drawn bike (BikeModel, the lean's model) with the rider's seat on it, an exhaust
//                       smoke, engine and horn sounds, its getting-out point and an interaction volume;
//                       tagged "Bike"
//   Car(root, look)     a CarController on four wheel colliders, the drawn car (CarModel, its wheels on the
//                       colliders), engine and horn sounds, its getting-out point beside the driver's door
//                       and an interaction volume; tagged "Car"
//   Roam(car, points)   makes such a car a navigation-agent car (NavMeshAgent and CarAI round `points`, an
//                       explosion when destroyed): held by its constraints with its wheels off until the
//                       player takes it over
//
// Main thread only.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "gameplay/models/CarModel.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class BikeController;
class CarAI;
class CarController;

class SimpleVehicleBuilder {
public:
    static BikeController* Bike(engine::GameObject& root, const engine::Color& paint);
    static CarController* Car(engine::GameObject& root, const CarLook& look);
    static CarAI* Roam(CarController& car, const std::vector<engine::Vector3>& points);
};

}  // namespace MetroSandbox
