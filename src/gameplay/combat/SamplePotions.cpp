/*
 * Turns on whatever listed objects its Refs still reach; nothing here turns them off again.
 */
#include "gameplay/combat/SamplePotions.h"

#include "engine/core/GameObject.h"

namespace MetroSandbox {

void SamplePotions::ShowPotions() {
    for (const auto& potion : SamplePotionsOnScene)
        if (engine::GameObject* object = potion.get()) object->SetActive(true);
}

}  // namespace MetroSandbox
