/*
 * Make() returns a recipe whose lambda fills in a root object: first the physics car, then the
 * player's components and the exit point, then the visible body. The body comes after the physics
 * car because the drawn wheels are attached to the wheel colliders of the controller that the
 * builder returns.
 */
#include "gameplay/vehicles/DrivableCarPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/CarPlayerInput.h"
#include "platform/car_physics/VehicleBuilder.h"
#include "platform/car_physics/VehicleController.h"

namespace MetroSandbox {

engine::Prefab DrivableCarPrefab::Make(const CarLook& look) {
    // The look is captured by value, so the recipe stays usable after the caller's CarLook is
    // gone.
    return engine::Prefab("DrivableCar", [look](engine::GameObject& root) {
        root.tag = "Car";
        CarPhysics::VehicleSetup setup;
        setup.length = look.length;
        setup.width = look.width;
        setup.wheelRadius = look.wheelRadius;
        // A car 4.0 long and 1.8 wide gets a wheelbase of 2.4 and a track of 1.6.
        setup.wheelBase = look.length * 0.6f;
        setup.track = look.width - 0.2f;
        setup.bodyColor = look.paint;
        setup.drawn = false;
        CarPhysics::VehicleController* car = CarPhysics::VehicleBuilder::Build(root, setup);
        root.AddComponent<CarPlayerInput>();
        auto* components = root.AddComponent<CarComponents>();
        engine::GameObject* out = root.scene()->CreateGameObject("GettingOutPoint");
        out->transform().SetParent(&root.transform(), false);
        // Half the width plus a metre towards -x: a width of 1.8 gives x = -1.9.
        out->transform().SetLocalPosition({-(look.width * 0.5f + 1.0f), 0.0f, 0.3f});
        components->gettingOutPoint = &out->transform();

        engine::GameObject* body = root.scene()->CreateGameObject("Body");
        body->transform().SetParent(&root.transform(), false);
        const CarParts parts = CarModel::Build(*body, look);
        CarModel::AttachColliders(parts, {car->frontLeftWheel.get(), car->frontRightWheel.get(),
                                          car->rearLeftWheel.get(), car->rearRightWheel.get()});
    });
}

}  // namespace MetroSandbox
