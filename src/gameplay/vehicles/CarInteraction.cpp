#include "gameplay/vehicles/CarInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace MetroSandbox {

void CarInteraction::Enter() {
    InstCar = engine::Instantiate(Car, transform().position(), transform().rotation());
    if (!InstCar) return;
    InstCar->SetActive(true);
    HandOverToDrivableCopy();
}

}  // namespace MetroSandbox
