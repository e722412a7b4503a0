#pragma once
// RadarItem: marks a world object for the radar. When it starts it registers its own object with
// RadarSystem::Instance (if there is a radar) under `TargetType`; the radar forgets it once the object is
// destroyed. Main thread only.

#include "engine/core/Component.h"
#include "gameplay/hud/RadarTargetType.h"

namespace MetroSandbox {

class RadarItem : public engine::Component {
public:
    RadarTargetType TargetType;

    void Start() override;
};

}  // namespace MetroSandbox
