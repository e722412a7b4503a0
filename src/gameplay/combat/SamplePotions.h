#pragma once
// SamplePotions: reveals a set of sample potion objects. ShowPotions() activates every object of
// SamplePotionsOnScene in order (an empty entry is skipped); it is bound to a scene control or event.
// Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class SamplePotions : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> SamplePotionsOnScene;

    void ShowPotions();
};

}  // namespace MetroSandbox
