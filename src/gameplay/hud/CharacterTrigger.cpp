/*
 * Builds and runs a walk-in volume that offers one character. Place assembles the object: a
 * trigger box, a pad and a turning token as its children, and the CharacterTrigger that carries
 * the index. OnTriggerEnter passes that index on to the inventory and destroys the volume.
 */
#include "gameplay/hud/CharacterTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "gameplay/hud/InventoryUIController.h"

namespace MetroSandbox {

namespace {

// The token above the pad turns so it catches the eye.
class TriggerToken : public engine::Component {
public:
    // Scaling by deltaTime makes the turn independent of the frame rate: 90 degrees per second, a
    // full turn in 4 seconds. World space keeps the axis vertical even under a tilted parent.
    void Update() override {
        transform().Rotate(0.0f, 90.0f * engine::Time::deltaTime, 0.0f, engine::Space::World);
    }
};

// Position and size are relative to `parent`. The shape gets a mesh and a renderer but no
// collider, so it is for show and does not alter the trigger.
engine::GameObject* Shape(engine::Scene& scene, engine::GameObject& parent, const char* name,
                          engine::PrimitiveType type, const engine::Vector3& at, const engine::Vector3& size,
                          const engine::Color& colour) {
    engine::GameObject* object = scene.CreateGameObject(name);
    object->transform().SetParent(&parent.transform(), false);
    object->transform().SetLocalPosition(at);
    object->transform().SetLocalScale(size);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh::Shared(type));
    object->AddComponent<engine::MeshRenderer>()->material().SetColor(colour);
    return object;
}

}  // namespace

// used_ is set before the offer, so a second "Player" collider arriving before the object is gone
// cannot repeat it.
void CharacterTrigger::OnTriggerEnter(engine::Collider& other) {
    if (used_ || other.gameObject().tag != "Player") return;
    used_ = true;
    // Without an inventory UI in the scene the static UnlockByVideo makes the offer, which needs
    // no instance.
    if (InventoryUIController* ui = InventoryUIController::Instance.get())
        ui->RewardUnlockCharacterIndex(Index);
    else
        InventoryUIController::UnlockByVideo(Index, "Character_RV_Gameplay",
                                             "Character_Unlock_Gameplay_ByRV");
    engine::Object::Destroy(&gameObject());
}

CharacterTrigger* CharacterTrigger::Place(engine::Scene& scene, engine::GameObject* parent,
                                          const engine::Vector3& base, int index) {
    engine::GameObject* volume = scene.CreateGameObject("CharacterTrigger_" + std::to_string(index));
    if (parent != nullptr) volume->transform().SetParent(&parent->transform(), false);
    // Set after the parenting and in world space, so `base` means the same place whatever the
    // parent's transform.
    volume->transform().SetPosition(base);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // With a height of 2 and the centre at 1, the box reaches from the ground at `base` (1 - 2/2 =
    // 0) up to 2.
    box->SetSize({1.2f, 2.0f, 1.2f});
    box->SetCenter({0.0f, 1.0f, 0.0f});
    Shape(scene, *volume, "Pad", engine::PrimitiveType::Cylinder, {0.0f, 0.01f, 0.0f}, {1.2f, 0.01f, 1.2f},
          engine::Color(0.52f, 0.33f, 0.82f, 0.9f));
    engine::GameObject* token =
        Shape(scene, *volume, "Token", engine::PrimitiveType::Cube, {0.0f, 1.2f, 0.0f}, {0.5f, 0.5f, 0.5f},
              engine::Color(1.0f, 0.82f, 0.25f, 1.0f));
    token->AddComponent<TriggerToken>();
    auto* trigger = volume->AddComponent<CharacterTrigger>();
    trigger->Index = index;
    return trigger;
}

}  // namespace MetroSandbox
