#include "gameplay/vehicles/InteractionObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MetroSandbox {

void InteractionObject::Enter() {
    // The template is a recipe: the spawned bike is told to start under player control right after it is
    // built, which is what setting the template's flag achieves.
    InstBike = engine::Instantiate(Bike, transform().position(), transform().rotation());
    if (!InstBike) return;
    if (auto* moto = InstBike->GetComponent<MotoDyn::MotoDynController>()) moto->isPlayerDriving = true;
    HandOverToDrivableCopy();
}

}  // namespace MetroSandbox
