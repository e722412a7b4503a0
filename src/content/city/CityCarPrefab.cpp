#include "content/city/CityCarPrefab.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/DrivableCar.h"
#include "platform/car_physics/VehicleBuilder.h"
#include "platform/car_physics/VehicleController.h"

namespace content {

engine::Prefab CityCarPrefab::Make(const MetroSandbox::CarLook& look) {
    return engine::Prefab("DrivableCar", [look](engine::GameObject& root) {
        root.tag = "Car";  // water swallows it (and takes the driver out) as it does every car
        CarPhysics::VehicleSetup setup;
        setup.length = look.length;
        setup.width = look.width;
        setup.wheelRadius = look.wheelRadius;
        setup.wheelBase = look.length * 0.6f;
        setup.track = look.width - 0.2f;
        setup.bodyColor = look.paint;
        setup.drawn = false;
        CarPhysics::VehicleController* car = CarPhysics::VehicleBuilder::Build(root, setup);
        root.AddComponent<MetroSandbox::DrivableCar>();
        auto* components = root.AddComponent<MetroSandbox::CarComponents>();
        engine::GameObject* out = root.scene()->CreateGameObject("GettingOutPoint");
        out->transform().SetParent(&root.transform(), false);
        out->transform().SetLocalPosition({-(look.width * 0.5f + 1.0f), 0.0f, 0.3f});
        components->gettingOutPoint = &out->transform();

        engine::GameObject* body = root.scene()->CreateGameObject("Body");
        body->transform().SetParent(&root.transform(), false);
        const MetroSandbox::CarParts parts = MetroSandbox::CarModel::Build(*body, look);
        MetroSandbox::CarModel::AttachColliders(parts, {car->frontLeftWheel.get(), car->frontRightWheel.get(),
                                                        car->rearLeftWheel.get(), car->rearRightWheel.get()});
    });
}

}  // namespace content
