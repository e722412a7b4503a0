#pragma once
// RiddenVehicleBuilder: puts together the flyable helicopter and airplane and the drivable boat that a scene
// places (the city's helipad, airfield strip and harbour), each one object carrying the controller, its
// rigid body with the colliders, the boarding volume (a trigger tagged like the object, the one the player
// touches), the model from src/gameplay/models, its sounds and effects, and the gun; and the water volumes'
// WaterEffect with its splash.
//
//   Helicopter  tag "Helicopter", 1500 kg, cabin and tail boom colliders, upright (only its yaw turns
//               freely), HeliRotorControllers on the model's rotors, exhausts, the parked beacon, a missile
//               gun with two launch points beside the cabin, the explosion
//   Airplane    tag "Airplane", 1200 kg, fuselage, wing and undercarriage colliders (low friction, so it
//               rolls), turned only by its controller, engine loop and starter, engine smoke, missile gun
//               under the wings, the explosion
//   Boat        tag "Boat", 600 kg, hull collider, upright, a boarding volume 6 m wide (it reaches the pier
//               it is moored beside); its origin floats kFloatDepth below the surface
//               it is placed on, the model lifted by as much so that its waterline is the surface; the
//               model's propeller turned by the controller; engine loop
//
// `position` is where the vehicle stands on the ground (the water's surface for a boat), `yaw` its heading,
// `getOutPoint` where the player stands after leaving (world). The kit (sounds, the missile, explosion and
// splash templates) is loaded once per scene build with LoadKit; a missing sound table leaves the vehicles
// silent, with a warning. Main thread only.

#include <memory>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioClipLibrary;
class GameObject;
class Scene;
}  // namespace engine

namespace MetroSandbox {

class AirplaneController;
class BoatController;
class HelicopterController;
class WaterEffect;

class RiddenVehicleBuilder {
public:
    struct Kit {
        std::shared_ptr<const engine::AudioClipLibrary> sounds;  // the vehicles' ("sounds/VehicleSounds")
        std::shared_ptr<const engine::AudioClipLibrary> combatSounds;
        engine::Prefab missile;
        engine::Prefab explosion;
        engine::Prefab splash;
    };
    struct Placement {
        std::string name;
        engine::Vector3 position;
        float yaw = 0.0f;
        engine::Color color{0.8f, 0.8f, 0.8f, 1.0f};
        engine::Vector3 getOutPoint;
    };

    static Kit LoadKit();

    static HelicopterController* Helicopter(engine::Scene& scene, engine::GameObject& parent,
                                            const Placement& p, const Kit& kit);
    static AirplaneController* Airplane(engine::Scene& scene, engine::GameObject& parent, const Placement& p,
                                        const Kit& kit);
    static BoatController* Boat(engine::Scene& scene, engine::GameObject& parent, const Placement& p,
                                const Kit& kit);
    // Makes `volume` (a trigger tagged "Water") a WaterEffect with the kit's splash.
    static WaterEffect* Water(engine::GameObject& volume, const Kit& kit);
    // A spray of water and a splash sound (WaterSplashScript), gone after two seconds.
    static engine::Prefab Splash(std::shared_ptr<const engine::AudioClipLibrary> sounds);
};

}  // namespace MetroSandbox
