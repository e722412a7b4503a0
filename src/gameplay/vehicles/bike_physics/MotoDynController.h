#pragma once
// MotoDynController: the motorbike the player rides once a bike interaction has spawned it. The bike in use
// is published as `Instance` on creation. This class carries what the player controller and the bike
// interaction use: the bike's camera (followed by the radar while riding), the player-control flag and the
// getting-off point; Leave() hands the player back on foot at that point and removes the bike. Until the ride
// model comes with the bike physics' own work, the bike stands still and, while the player rides it under
// keyboard and mouse, the interact key's release leaves it (the HUD's exit button does the same through
// VehicleOut). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace MotoDyn {

class MotoDynController : public engine::Component {
public:
    static engine::Ref<MotoDynController> Instance;

    engine::Ref<engine::Transform> bikecamera;
    bool isPlayerDriving = false;
    engine::Ref<engine::Transform> playerGetOutPoint;

    void Awake() override { Instance = this; }
    void Update() override;
    void Leave();
};

}  // namespace MotoDyn
