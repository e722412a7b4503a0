#pragma once
// The world of the aircraft, boat and water tests: the vehicle tests' world (VehicleTest: the player rig on
// flat ground, top at y = 0, 200 m across, centred on the origin, here tagged "Ground"), the aircraft and
// boats as the city builds them (RiddenVehicleBuilder),
// and a pool east of the ground: a "Water" volume whose surface is at y = 0 over x 110..170, z -30..30, 5 m
// deep, with its bed.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/player/ItemType.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/BoatController.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/RiddenVehicleBuilder.h"
#include "gameplay/vehicles/VehicleFixture.h"
#include "gameplay/vehicles/WaterEffect.h"

namespace ruzo::test {

class AirTest : public VehicleTest {
protected:
    static constexpr float kPoolX = 140.0f;

    explicit AirTest(MetroSandbox::PlayerRigOptions options = {}) : VehicleTest(std::move(options)) {
        if (engine::GameObject* ground = engine::GameObject::Find("Ground")) ground->tag = "Ground";
        kit = MetroSandbox::RiddenVehicleBuilder::LoadKit();
        vehicles = gw.world.Create("Vehicles");
    }

    MetroSandbox::RiddenVehicleBuilder::Placement At(const std::string& name, const engine::Vector3& at,
                                                     float yaw = 0.0f) {
        MetroSandbox::RiddenVehicleBuilder::Placement p;
        p.name = name;
        p.position = at;
        p.yaw = yaw;
        p.getOutPoint = at + engine::Vector3(-4.0f, 0.0f, 0.0f);
        return p;
    }
    MetroSandbox::HelicopterController* Helicopter(const engine::Vector3& at,
                                                   const std::string& name = "Heli") {
        return MetroSandbox::RiddenVehicleBuilder::Helicopter(gw.world.scene(), *vehicles, At(name, at), kit);
    }
    MetroSandbox::AirplaneController* Airplane(const engine::Vector3& at, const std::string& name = "Plane") {
        return MetroSandbox::RiddenVehicleBuilder::Airplane(gw.world.scene(), *vehicles, At(name, at), kit);
    }
    MetroSandbox::BoatController* Boat(const engine::Vector3& at, const std::string& name = "Boat") {
        return MetroSandbox::RiddenVehicleBuilder::Boat(gw.world.scene(), *vehicles, At(name, at), kit);
    }
    MetroSandbox::WaterEffect* Pool() {
        engine::GameObject* volume =
            gw.Box("Pool", {kPoolX, -2.5f, 0.0f}, {60.0f, 5.0f, 60.0f}, "Water", /*trigger=*/true);
        // The volume's height is its surface: the box hangs below its object's origin.
        volume->transform().SetPosition({kPoolX, 0.0f, 0.0f});
        volume->GetComponent<engine::BoxCollider>()->SetCenter({0.0f, -2.5f, 0.0f});
        gw.Box("PoolBed", {kPoolX, -5.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
        return MetroSandbox::RiddenVehicleBuilder::Water(*volume, kit);
    }

    // The player boards `vehicle` as the interaction would: standing in its volume, then GetOn.
    template <class Vehicle>
    void Board(Vehicle& vehicle, MetroSandbox::ItemType type) {
        hero().InteractedItem = &vehicle.gameObject();
        hero().InteractedItemType = type;
        vehicle.GetOn();
        Run(0.2);
    }
    bool Aboard(const engine::GameObject& vehicle) { return player().parent() == &vehicle.transform(); }

    MetroSandbox::RiddenVehicleBuilder::Kit kit;
    engine::GameObject* vehicles = nullptr;
};

}  // namespace ruzo::test
