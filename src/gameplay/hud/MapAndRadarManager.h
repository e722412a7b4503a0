#pragma once
// MapAndRadarManager: the world map and radar of the gameplay scene. One per scene, published as `Instance`
// on creation. This class carries what the player and the vehicles set: the object the map follows (`Actor`:
// the player on foot, or the vehicle driven) and the camera whose heading turns the map (`ActorCamera`), and
// the map panel that the HUD reads. Drawing the map and radar comes with their own work. Main thread only.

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
    engine::Ref<engine::GameObject> Panel_Map;

    void Awake() override { Instance = this; }
};

}  // namespace MetroSandbox
