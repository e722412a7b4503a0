#pragma once
// Minimap: the top-down camera that follows MapAndRadarManager's Actor. After every per-frame update it
// stands over the actor at its own height, looking straight down with the actor's heading up. The zoom
// controls change its orthographic size in steps of 5 between 30 and 70 (zooming in from 50 stops at 30,
// zooming out at 70). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace MetroSandbox {

class RadarSystem;

class Minimap : public engine::Component {
public:
    engine::Ref<engine::Camera> topDownCamera;
    // A radar drawn over this view follows the zoom (RadarSystem::SetReach), so its icons stay on their
    // spots.
    engine::Ref<RadarSystem> radar;

    static constexpr float kZoomStep = 5.0f;
    static constexpr float kMinSize = 30.0f;
    static constexpr float kMaxSize = 70.0f;

    void LateUpdate() override;
    void Click_ZoomIn();
    void Click_ZoomOut();
};

}  // namespace MetroSandbox
