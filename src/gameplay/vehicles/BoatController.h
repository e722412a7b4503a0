#pragma once
// BoatController: a boat the player boards with the interact input (tag "Boat"). This class carries boarding
// and leaving: GetOn boards (after a rewarded video while `isAd`) or, when already driving, leaves; the
// player is parented to the boat and hidden. Driving on the water comes with the boat's own work.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class BoatController : public engine::Component {
public:
    bool isAd = false;
    engine::Ref<engine::GameObject> AdIcon;
    bool isInUse = false;
    engine::Ref<engine::AudioSource> engineSound;
    engine::Ref<engine::Transform> playerGetOutPoint;

    void GetOn();
    void Leave();

private:
    void Board();
    engine::Routine StartToUse(bool use);
};

}  // namespace MetroSandbox
