#pragma once
// The vehicle tests' world: the player rig on flat ground (PlayerTest) with a car camera for the HUD, a desk
// that answers rewarded videos as the test decides, and builders of the vehicles the city uses: a parked car
// that turns into the car-physics package's car, the game's own car (CarController, optionally with a
// CarAI on a navigation agent) and its own bike (BikeController).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/player/PlayerFixture.h"
#include "gameplay/vehicles/BikeController.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/CarController.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/CarPlayerInput.h"
#include "platform/car_physics/VehicleBuilder.h"
#include "platform/car_physics/VehicleCamera.h"
#include "platform/car_physics/VehicleController.h"

namespace ruzo::test {

struct VideoRequest {
    std::string subPlacement;
    std::function<void()> completed;
};

// Rewarded videos answered by the test: every request is kept, and the test decides which completes.
class VideoDesk {
public:
    VideoDesk() {
        MetroSandbox::SetRewardedVideoHandler([this](const std::string& sub, std::function<void()> done) {
            requests.push_back({sub, std::move(done)});
        });
    }
    ~VideoDesk() { MetroSandbox::SetRewardedVideoHandler(nullptr); }
    VideoDesk(const VideoDesk&) = delete;
    VideoDesk& operator=(const VideoDesk&) = delete;
    std::vector<VideoRequest> requests;
};

class VehicleTest : public PlayerTest {
protected:
    explicit VehicleTest(MetroSandbox::PlayerRigOptions options = {}) : PlayerTest(std::move(options)) {
        engine::GameObject* carCamera = gw.world.Create("CarCamera");
        carCamera->AddComponent<engine::Camera>();
        carCamera->AddComponent<CarPhysics::VehicleCamera>();
        carCamera->SetActive(false);
        rig.hud->CarCamera = carCamera;
    }

    // The package's car without its drawing, with the game's controls and exit.
    static engine::Prefab DrivableCar() {
        return engine::Prefab("DrivableCar", [](engine::GameObject& root) {
            root.tag = "Car";
            CarPhysics::VehicleSetup setup;
            setup.drawn = false;
            CarPhysics::VehicleBuilder::Build(root, setup);
            root.AddComponent<MetroSandbox::CarPlayerInput>();
            auto* components = root.AddComponent<MetroSandbox::CarComponents>();
            engine::GameObject* out = root.scene()->CreateGameObject("GettingOutPoint");
            out->transform().SetParent(&root.transform(), false);
            out->transform().SetLocalPosition({-1.9f, 0.0f, 0.3f});
            components->gettingOutPoint = &out->transform();
        });
    }

    // A parked car standing at `at` (on the ground, facing +Z) whose volume reaches 3 m round it.
    MetroSandbox::CarInteraction* ParkedCar(const std::string& name, const engine::Vector3& at, bool isAd) {
        engine::GameObject* parked = gw.world.Create(name);
        parked->tag = "Car";
        parked->transform().SetPosition(at);
        auto* box = parked->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({6.0f, 2.0f, 6.0f});
        box->SetCenter({0.0f, 1.0f, 0.0f});
        auto* interaction = parked->AddComponent<MetroSandbox::CarInteraction>();
        interaction->Car = DrivableCar();
        interaction->isAd = isAd;
        engine::GameObject* icon = gw.world.Create("AdIcon");
        icon->transform().SetParent(&parked->transform(), false);
        if (isAd) interaction->AdIcon = icon;
        return interaction;
    }

    // A body on four (or two) wheel colliders standing at `at`, facing +Z: the frame of the game's own car
    // and bike. Wheels at (x, z) from the root, hanging so that the root rests on the ground.
    engine::GameObject* WheeledBody(const std::string& name, const engine::Vector3& at, float mass,
                                    const engine::Vector3& bodySize,
                                    const std::vector<std::pair<float, float>>& wheels,
                                    std::vector<engine::WheelCollider*>& colliders) {
        engine::GameObject* root = gw.world.Create(name);
        root->transform().SetPosition(at);
        const float radius = 0.33f, travel = 0.2f;
        auto* body = root->AddComponent<engine::BoxCollider>();
        body->SetSize(bodySize);
        body->SetCenter({0.0f, radius + bodySize.y * 0.5f, 0.0f});
        auto* rb = root->AddComponent<engine::Rigidbody>();
        rb->SetMass(mass);
        rb->SetCenterOfMass({0.0f, radius, 0.0f});
        engine::JointSpring spring;
        spring.spring = mass * 30.0f;
        spring.damper = mass * 3.6f;
        spring.targetPosition = 0.5f;
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            engine::GameObject* wheel = gw.world.Create(name + "Wheel" + std::to_string(i));
            wheel->transform().SetParent(&root->transform(), false);
            wheel->transform().SetLocalPosition({wheels[i].first, radius + travel * 0.5f, wheels[i].second});
            auto* wc = wheel->AddComponent<engine::WheelCollider>();
            wc->SetRadius(radius);
            wc->SetSuspensionDistance(travel);
            wc->SetSuspensionSpring(spring);
            colliders.push_back(wc);
        }
        return root;
    }

    engine::GameObject* OutPoint(engine::GameObject& vehicle, const engine::Vector3& local) {
        engine::GameObject* out = gw.world.Create(vehicle.name + "Out");
        out->transform().SetParent(&vehicle.transform(), false);
        out->transform().SetLocalPosition(local);
        return out;
    }

    // The game's own car, tagged "Car" with an interaction volume; the player can drive it.
    MetroSandbox::CarController* SimpleCar(const std::string& name, const engine::Vector3& at) {
        std::vector<engine::WheelCollider*> w;
        engine::GameObject* root =
            WheeledBody(name, at, 1200.0f, {1.8f, 0.8f, 4.2f},
                        {{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}}, w);
        root->tag = "Car";
        auto* volume = root->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({5.0f, 2.0f, 6.0f});
        volume->SetCenter({0.0f, 1.0f, 0.0f});
        auto* car = root->AddComponent<MetroSandbox::CarController>();
        car->frontLeftWheelCollider = w[0];
        car->frontRightWheelCollider = w[1];
        car->rearLeftWheelCollider = w[2];
        car->rearRightWheelCollider = w[3];
        car->playerGetOutPoint = &OutPoint(*root, {-2.0f, 0.0f, 0.0f})->transform();
        return car;
    }

    // The game's own bike, tagged "Bike", upright by its constraints.
    MetroSandbox::BikeController* SimpleBike(const std::string& name, const engine::Vector3& at) {
        std::vector<engine::WheelCollider*> w;
        engine::GameObject* root =
            WheeledBody(name, at, 220.0f, {0.5f, 0.6f, 1.6f}, {{0.0f, 0.7f}, {0.0f, -0.7f}}, w);
        root->tag = "Bike";
        root->GetComponent<engine::Rigidbody>()->SetConstraints(
            engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
        auto* volume = root->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({3.0f, 2.0f, 3.0f});
        volume->SetCenter({0.0f, 1.0f, 0.0f});
        engine::GameObject* visual = gw.world.Create(name + "Visual");
        visual->transform().SetParent(&root->transform(), false);
        auto* bike = root->AddComponent<MetroSandbox::BikeController>();
        bike->frontWheelCollider = w[0];
        bike->rearWheelCollider = w[1];
        bike->bodyVisual = &visual->transform();
        bike->playerGetOutPoint = &OutPoint(*root, {-1.8f, 0.0f, 0.0f})->transform();
        bike->playerGetInPoint = &OutPoint(*root, {0.0f, 0.2f, -0.1f})->transform();
        return bike;
    }

    // Touch `object` as the player would (its volume), and press interact.
    void Touch(engine::GameObject& object, MetroSandbox::ItemType type) {
        hero().InteractedItem = &object;
        hero().InteractedItemType = type;
    }
    void PressInteract(double thenRun = 0.5) {
        gw.device.Tap(rig.manager->Keycode_Interact);
        Run(thenRun);
    }
    bool OnFoot() {
        return player().gameObject().activeSelf() && !hero().isRidingParented() &&
               hero().characterController->enabled() && motor().enabled();
    }

    VideoDesk desk;
};

}  // namespace ruzo::test
