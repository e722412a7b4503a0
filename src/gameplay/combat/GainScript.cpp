/*
 * Draws one prefab at random from a list and instantiates it just above its own object.
 */
#include "gameplay/combat/GainScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace MetroSandbox {

engine::GameObject* GainScript::Spread() {
    if (gainables.empty()) return nullptr;
    // Range can return both ends, hence the -1: three entries give 0 to 2.
    const int pick = engine::Random::Range(0, static_cast<int>(gainables.size()) - 1);
    const engine::Prefab& loot = gainables[static_cast<std::size_t>(pick)];
    return engine::Instantiate(loot, transform().position() + engine::Vector3(0.0f, 1.0f, 0.0f),
                               engine::Quaternion::identity());
}

}  // namespace MetroSandbox
