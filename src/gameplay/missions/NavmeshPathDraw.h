#pragma once
// NavmeshPathDraw: the line along the walkable path from the player (or the vehicle driven) to the current
// objective. The player controller and the vehicles keep `startPoint` on whatever the player currently is;
// the objective chain sets `destination`. The path computation and drawing come with the objective path's
// own work; this component carries the two ends. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace MetroSandbox {

class NavmeshPathDraw : public engine::Component {
public:
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> destination;
};

}  // namespace MetroSandbox
