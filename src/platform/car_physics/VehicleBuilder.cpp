/*
 * Assembles a drivable car on an existing object in one pass: solids and Rigidbody first, then the
 * controller, then the wheels that are wired into it, and last the optional visuals. The heights
 * all derive from the wheel radius and the setup's box sizes, so colliders and drawn boxes stay
 * aligned only while both use the same expressions. The drawn parts add no colliders and can be
 * left out without changing how the car drives.
 */
#include "platform/car_physics/VehicleBuilder.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "platform/car_physics/VehicleController.h"

namespace CarPhysics {

namespace {

// Creates the object in the parent's scene, so the parent must already belong to one. The position
// is set after parenting because it is meant relative to the parent.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const engine::Vector3& local) {
    engine::GameObject* child = parent.scene()->CreateGameObject(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

// The material is taken by value: callers keep their own pointer and can share one material among
// several parts.
void Draw(engine::GameObject& object, engine::PrimitiveType type,
          std::shared_ptr<engine::Material> material) {
    object.AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh::Shared(type));
    object.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

}  // namespace

// Adds components without looking for existing ones, so it is meant to be called once for each
// root.
VehicleController* VehicleBuilder::Build(engine::GameObject& root, const VehicleSetup& s) {
    // The wheels hang from points half their travel above wheel height, so that at the suspension's target
    // position the root stands on the ground; the body box sits above them.
    const float wheelTop = s.wheelRadius + s.suspensionDistance * 0.5f;
    // With the default setup the body box spans 0.306 to 1.056 m and the cabin box 1.056 to 1.656
    // m above the ground.
    const float bodyBottom = s.wheelRadius * 0.9f;
    auto* body = root.AddComponent<engine::BoxCollider>();
    body->SetCenter({0.0f, bodyBottom + s.bodyHeight * 0.5f, 0.0f});
    body->SetSize({s.width, s.bodyHeight, s.length});
    auto* cabin = root.AddComponent<engine::BoxCollider>();
    // The cabin sits 0.15 m behind the middle; the drawn cabin and roof below repeat this offset
    // and must change with it.
    cabin->SetCenter({0.0f, bodyBottom + s.bodyHeight + s.cabinHeight * 0.5f, -0.15f});
    cabin->SetSize({s.width * 0.86f, s.cabinHeight, s.length * 0.5f});

    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetMass(s.mass);
    rb->SetDrag(0.02f);
    rb->SetAngularDrag(0.5f);
    rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    // Well below the body box, at about 0.18 m by default, which makes the car harder to tip over
    // in corners.
    rb->SetCenterOfMass({0.0f, bodyBottom * 0.6f, 0.0f});

    auto* controller = root.AddComponent<VehicleController>();
    engine::JointSpring spring;
    // Spring and damper scale with the mass, so a heavier setup keeps the same ride. The default
    // 1250 kg gives 37500 and 4500.
    spring.spring = s.mass * 30.0f;  // about 1.1 Hz for a quarter of the mass
    spring.damper = s.mass * 3.6f;
    spring.targetPosition = 0.5f;
    // Each row holds a wheel's place and the addresses of the controller fields to fill. Left is
    // negative x and front is positive z; by default the front left wheel is at x -0.8, z 1.3.
    const struct {
        const char* name;
        float x, z;
        engine::Ref<engine::WheelCollider>* collider;
        engine::Ref<engine::Transform>* model;
    } wheels[4] = {
        {"WheelFL", -s.track * 0.5f, s.wheelBase * 0.5f, &controller->frontLeftWheel,
         &controller->frontLeftModel},
        {"WheelFR", s.track * 0.5f, s.wheelBase * 0.5f, &controller->frontRightWheel,
         &controller->frontRightModel},
        {"WheelRL", -s.track * 0.5f, -s.wheelBase * 0.5f, &controller->rearLeftWheel,
         &controller->rearLeftModel},
        {"WheelRR", s.track * 0.5f, -s.wheelBase * 0.5f, &controller->rearRightWheel,
         &controller->rearRightModel},
    };
    std::shared_ptr<engine::Material> tyre = std::make_shared<engine::Material>("Tyre");
    tyre->SetColor(engine::Color(0.08f, 0.08f, 0.08f));
    for (const auto& w : wheels) {
        // wheelTop is 0.45 m by default: radius 0.34 plus half of the 0.22 travel.
        engine::GameObject* wheel = Child(root, w.name, {w.x, wheelTop, w.z});
        auto* wc = wheel->AddComponent<engine::WheelCollider>();
        wc->SetRadius(s.wheelRadius);
        wc->SetSuspensionDistance(s.suspensionDistance);
        wc->SetSuspensionSpring(spring);
        wc->SetMass(20.0f);

        *w.collider = wc;
        // The collider is already wired here, so an undrawn car still drives; its model references
        // stay empty and the controller skips them.
        if (!s.drawn) continue;
        engine::GameObject* model =
            Child(root, std::string(w.name) + "Model", wheel->transform().localPosition());
        // The controller overwrites the pose of the outer model object, so the cylinder's own
        // rotation and scale have to live on a child.
        engine::GameObject* tyreShape = Child(*model, "Tyre", engine::Vector3::zero());
        // Turns the cylinder's axis from upright to sideways, along the axle. Its local y scale is
        // therefore the tyre's width.
        tyreShape->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
        tyreShape->transform().SetLocalScale({s.wheelRadius * 2.0f, 0.12f, s.wheelRadius * 2.0f});
        Draw(*tyreShape, engine::PrimitiveType::Cylinder, tyre);
        *w.model = &model->transform();
    }

    if (s.drawn) {
        auto paint = std::make_shared<engine::Material>("CarPaint");
        paint->SetColor(s.bodyColor);
        engine::GameObject* shell = Child(root, "Body", {0.0f, bodyBottom + s.bodyHeight * 0.5f, 0.0f});
        shell->transform().SetLocalScale({s.width, s.bodyHeight, s.length});
        Draw(*shell, engine::PrimitiveType::Cube, paint);
        engine::GameObject* top =
            Child(root, "Cabin", {0.0f, bodyBottom + s.bodyHeight + s.cabinHeight * 0.5f, -0.15f});
        top->transform().SetLocalScale({s.width * 0.86f, s.cabinHeight, s.length * 0.5f});
        Draw(*top, engine::PrimitiveType::Cube, engine::Material::Shared(engine::SurfaceKind::Glass));
        engine::GameObject* roof =
            Child(root, "Roof", {0.0f, bodyBottom + s.bodyHeight + s.cabinHeight + 0.03f, -0.15f});
        // Slightly wider and longer than the cabin so that it overhangs; the 0.03 m offset is half
        // its thickness and rests it on the cabin top.
        roof->transform().SetLocalScale({s.width * 0.88f, 0.06f, s.length * 0.52f});
        Draw(*roof, engine::PrimitiveType::Cube, paint);
        auto lamp = std::make_shared<engine::Material>("Headlamp");
        lamp->SetColor(engine::Color(1.0f, 0.95f, 0.8f));
        lamp->SetSurface(engine::SurfaceKind::Emissive);
        for (float x : {-s.width * 0.35f, s.width * 0.35f}) {
            // Pushed 0.01 m past the front face, half the lamp's depth, so that the lamp stands
            // out from the body instead of being buried in it.
            engine::GameObject* light =
                Child(root, "Headlamp", {x, bodyBottom + s.bodyHeight * 0.65f, s.length * 0.5f + 0.01f});
            light->transform().SetLocalScale({0.3f, 0.12f, 0.02f});
            Draw(*light, engine::PrimitiveType::Cube, lamp);
        }
    }
    return controller;
}

}  // namespace CarPhysics
