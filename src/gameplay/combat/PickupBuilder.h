#pragma once
// PickupBuilder: the collectables a scene places, each a trigger volume (0.8 x 1 x 0.8 m standing on the
// ground) with its tag, its component and a small drawn model above the ground that turns with it:
//   Cash    tag "Cash", CashScript: a green stack of notes (gold when it costs a rewarded video)
//   Medkit  tag "Medkit", MedkitScript: a white box with a red cross
//   Ammo    tag "Ammo", AmmoScript: an olive ammunition box for one pistol
//   Meat    tag "Meat", MeatScript: a joint of meat on its bone (gold ring when it costs a video)
//   Weapon  WeaponScript (its own trigger, the player's tag): the weapon itself, enlarged
// Used by the Playground and the city. Main thread only.

#include <string>

#include "engine/math/Vector3.h"
#include "gameplay/player/WeaponType.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace MetroSandbox {

class PickupBuilder {
public:
    static engine::GameObject* Cash(engine::Scene& scene, engine::GameObject* parent, std::string name,
                                    const engine::Vector3& feet, int amount, bool needsVideo);
    static engine::GameObject* Medkit(engine::Scene& scene, engine::GameObject* parent, std::string name,
                                      const engine::Vector3& feet);
    static engine::GameObject* Ammo(engine::Scene& scene, engine::GameObject* parent, std::string name,
                                    const engine::Vector3& feet, WeaponType weapon, int amount);
    static engine::GameObject* Meat(engine::Scene& scene, engine::GameObject* parent, std::string name,
                                    const engine::Vector3& feet, bool needsVideo);
    // A level item stays in the scene (hidden) once taken; otherwise it is removed a second later.
    static engine::GameObject* Weapon(engine::Scene& scene, engine::GameObject* parent, std::string name,
                                      const engine::Vector3& feet, WeaponType weapon, bool levelItem,
                                      bool needsVideo);
};

}  // namespace MetroSandbox
