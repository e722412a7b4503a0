#pragma once
// MapAndRadarManager: the world map and the radar of the gameplay scene. One per scene, published as
// `Instance` on creation (cleared when it goes). It carries what the player and the vehicles set, the object
// the radar, the minimap and the map follow (`Actor`: the player on foot, or the vehicle driven) and the
// camera whose heading the views and the target pointer use (`ActorCamera`; the main camera when none is
// set at start), and the full-screen map that the HUD reads (`Panel_Map`), toggled by the map button and the
// map key.
//
// The map: Click_Show_Map shows Panel_Map with the top-down camera (TopDownCameraForMap, placed above the
// actor looking straight down, heading up) and frees the pointer, or hides both and gives the pointer back
// to play under keyboard and mouse (under the mobile scheme it is left as it is). The radar panel hides while
// the map shows and shows at start when ShowRadarOnUI is set (RadarHud builds it); the map button shows at
// start when ShowMapButtonOnUI is set. The map key is ignored while a HUD panel that stops play is up. Main
// thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class MapAndRadarManager : public engine::Component {
public:
    static engine::Ref<MapAndRadarManager> Instance;

    engine::Ref<engine::Transform> Actor;
    engine::Ref<engine::Transform> ActorCamera;
    bool ShowMapButtonOnUI = true;
    bool ShowRadarOnUI = true;
    engine::Ref<engine::GameObject> ButtonMap;
    engine::Ref<engine::GameObject> Panel_Map;
    engine::Ref<engine::GameObject> Panel_Radar;
    engine::Ref<engine::GameObject> TopDownCameraForMap;
    // Height of the map camera above the actor (metres) and half the height of what it shows.
    float mapCameraHeight = 120.0f;
    float mapViewHalfHeight = 45.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Click_Show_Map();
    bool mapShown() const;

private:
    void Toggle();
};

}  // namespace MetroSandbox
