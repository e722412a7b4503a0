#pragma once
// GainScript: the loot a defeated character leaves. Spread() creates a copy of one of `gainables`, picked
// uniformly (engine::Random), 1 m above the dropper with no rotation; nothing with an empty list (or when
// the pick has no build function, which is logged). Called by enemies and civilians when they die.
// Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class GainScript : public engine::Component {
public:
    std::vector<engine::Prefab> gainables;

    // The copy made, or nullptr.
    engine::GameObject* Spread();
};

}  // namespace MetroSandbox
