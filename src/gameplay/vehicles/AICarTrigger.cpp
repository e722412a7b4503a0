/*
 * Ties boarding a traffic car to the player being close to it. Equip() builds the parts: a
 * switched-off CarInteraction on the car and a child trigger volume that refers to it and to the
 * car's AI. From then on the enter and exit events switch the pause and the interaction together.
 */
#include "gameplay/vehicles/AICarTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "gameplay/player/PlayerRig.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "traffic/CarAIController.h"

namespace MetroSandbox {

namespace {

bool IsPlayer(const engine::Collider& other) {
    return other.gameObject().CompareTag("Player");
}

}  // namespace

void AICarTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (CarAIController* car = aiCar.get()) car->aiPausedByPlayer = true;
    if (CarInteraction* interaction = carInteraction.get()) interaction->SetEnabled(true);
}

void AICarTrigger::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (CarAIController* car = aiCar.get()) car->aiPausedByPlayer = false;
    if (CarInteraction* interaction = carInteraction.get()) interaction->SetEnabled(false);
}

AICarTrigger* AICarTrigger::Equip(engine::GameObject& trafficCar, const engine::Prefab& drivableCar,
                                  const engine::Vector3& size) {
    auto* interaction = trafficCar.AddComponent<CarInteraction>();
    interaction->Car = drivableCar;
    interaction->isAd = false;
    interaction->SetEnabled(false);
    engine::GameObject* volume = trafficCar.scene()->CreateGameObject("EntryVolume");
    volume->tag = "Car";
    volume->layer = kEntryLayer;
    // The layer pairs are shared by all cars, so once one car is equipped, later calls find the
    // pairs already ignored and skip them.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != PlayerRig::kPlayerLayer && !engine::Physics::GetIgnoreLayerCollision(kEntryLayer, layer))
            engine::Physics::IgnoreLayerCollision(kEntryLayer, layer);
    volume->transform().SetParent(&trafficCar.transform(), false);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    // Raising the centre by half the height puts the bottom of the box at the car's origin: a
    // height of 2 gives a centre at 1 and a span from 0 to 2.
    box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
    auto* trigger = volume->AddComponent<AICarTrigger>();
    trigger->aiCar = trafficCar.GetComponent<CarAIController>();
    trigger->carInteraction = interaction;
    return trigger;
}

}  // namespace MetroSandbox
