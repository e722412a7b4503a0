#pragma once
// ResetBike: two on-screen buttons for the current bike of a BikeSwitcher. The reset button puts the bike
// back at its spawn place (local position zero under its parent) upright and at rest; the un-ragdoll button
// brings a crashed bike and its rider back (RagdollActivator::ResetBike). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace MotoDyn {

class BikeSwitcher;

class ResetBike : public engine::Component {
public:
    engine::Ref<BikeSwitcher> bikeSwitcher;
    engine::Ref<engine::Button> UnRagdollBikeButton;
    engine::Ref<engine::Button> resetBikeButton;

    void ResetCurrentBike();
    void UnRagdollCurrentBike();

    void Awake() override;
};

}  // namespace MotoDyn
