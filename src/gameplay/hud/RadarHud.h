#pragma once
// RadarHud: builds the navigation aids of a gameplay scene and wires them up, the same for every gameplay
// scene:
//   Panel_Radar   (on the HUD canvas, top right under the cash) the round radar: the minimap camera's view
//                 of the streets around the actor, its ring, the view cone and the actor's arrow in the
//                 centre, the icons of the registered objects, and + and - buttons that zoom it;
//   RadarSystem, Minimap, TargetPointer, DayNightManager, WeatherManager on `managers`;
//   "RadarCamera" (a disabled camera the radar projects with) and "MinimapCamera" (orthographic, straight
//   down, drawing into the render texture kMinimapTexture that the radar shows).
// The radar's reach and the minimap's view agree: an icon sits over the spot it marks in the picture, at
// every zoom. MapAndRadarManager gets Panel_Radar. Main thread only.

#include <string>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace MetroSandbox {

class MapAndRadarManager;
class RadarSystem;
class TargetPointer;

struct RadarHudParts {
    engine::Ref<RadarSystem> radar;
    engine::Ref<TargetPointer> pointer;
    engine::Ref<engine::GameObject> panel;
};

class RadarHud {
public:
    static constexpr const char* kMinimapTexture = "Minimap";
    static constexpr int kMinimapPixels = 256;
    // The radar disc is drawn 200 canvas units across (a 100-unit disc at scale 2).
    static constexpr float kDiscUnits = 100.0f;
    static constexpr float kDiscScale = 2.0f;
    // What the disc's edge shows at the start, in metres from the actor (the minimap's orthographic size).
    static constexpr float kStartReach = 50.0f;
    static constexpr float kMinimapHeight = 150.0f;  // metres above the ground

    static RadarHudParts Build(engine::Scene& scene, engine::GameObject& canvasObject,
                               engine::GameObject& managers, MapAndRadarManager* map);
    // The RadarDistance whose reach (where icons stop showing) is `reach` metres from the actor.
    static float RadarDistanceFor(float reach);
};

}  // namespace MetroSandbox
