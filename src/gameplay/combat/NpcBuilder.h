#pragma once
// NpcBuilder: puts together the enemies and civilians that scenes place (the city, the Playground, tests and
// benchmarks), each a procedural person on a skeleton with its animator, voice, blood and loot:
//
//   "<name>"  the root, at the feet. Tag "Enemy" (enemies) or "Character" (civilians); a trigger capsule of
//             kReachRadius (the reach the player's bat and prompt work with); the Animator (controllers
//             "animation/MeleeEnemy", "MeleeEnemyBat", "ShooterEnemy", "Bystander"), an AudioSource, the
//             controller, a GainScript dropping cash, NpcAnimationCulling (no posing far from the camera);
//             walkers have a NavMeshAgent.
//     "Body"  the solid capsule that bullets hit and the player bumps into (the controller's `cold` /
//             `Charactercollider`), left out of walkable-mesh builds; the HumanoidModel below it (a bat or a
//             pistol in the hand of armed ones) and "Blood", a burst of red particles at the chest.
//
// A civilian that turns hostile when hurt carries a disabled MeleeEnemyController with the melee voice, speed
// and damage of its template and the hostile controller "animation/MeleeEnemy". Builders run inside one
// construction batch, so the controllers wake with every field in place. NpcAssets are loaded once per scene
// and shared by everything built from them (a missing resource is logged and leaves that part out). Main
// thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Vector3.h"

namespace engine {
class AnimatorController;
class AudioClipLibrary;
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class CivilianController;
class MeleeEnemyController;
class ShooterEnemyController;

struct NpcAssets {
    std::shared_ptr<const engine::AnimatorController> melee;
    std::shared_ptr<const engine::AnimatorController> meleeBat;
    std::shared_ptr<const engine::AnimatorController> shooter;
    std::shared_ptr<const engine::AnimatorController> civilian;
    std::shared_ptr<const engine::AudioClipLibrary> sounds;

    static NpcAssets Load();
};

struct MeleeEnemyOptions {
    std::string name = "MeleeEnemy";
    engine::Vector3 position;
    float yaw = 0.0f;  // degrees
    int health = 100;
    float speed = 2.0f;  // m/s
    int damage = 5;
    float realizeRange = 25.0f;  // metres
    bool patroller = false;
    std::vector<engine::Transform*> patrol;
    bool bat = false;  // swings a bat (HitByBaseball) instead of punching (HitBareHand)
    int cash = 50;     // the drop; 0: none
    std::uint32_t seed = 1;
};

struct ShooterEnemyOptions {
    std::string name = "ShooterEnemy";
    engine::Vector3 position;
    float yaw = 0.0f;
    int health = 100;
    float range = 30.0f;  // metres
    int damage = 5;
    int cash = 80;
    std::uint32_t seed = 1;
};

struct CivilianOptions {
    std::string name = "Civilian";
    engine::Vector3 position;
    float yaw = 0.0f;
    int health = 50;
    bool escape = true;  // flees when hurt; false: turns hostile
    // Once hostile:
    int hostileHealth = 80;
    float hostileSpeed = 2.2f;
    int hostileDamage = 4;
    int cash = 20;
    std::uint32_t seed = 1;
};

class NpcBuilder {
public:
    static constexpr float kReachRadius = 1.3f;            // metres, of the root's trigger capsule
    static constexpr float kMeleeStoppingDistance = 1.2f;  // metres from the player where a fighter stops
    static constexpr float kCivilianStoppingDistance = 1.0f;

    static MeleeEnemyController* Melee(engine::Scene& scene, engine::GameObject* parent,
                                       const NpcAssets& assets, const MeleeEnemyOptions& options);
    static ShooterEnemyController* Shooter(engine::Scene& scene, engine::GameObject* parent,
                                           const NpcAssets& assets, const ShooterEnemyOptions& options);
    static CivilianController* Civilian(engine::Scene& scene, engine::GameObject* parent,
                                        const NpcAssets& assets, const CivilianOptions& options);

    // The cash a defeated character drops: a "Cash" pickup paying `amount` at once.
    static engine::Prefab CashDrop(int amount);
};

}  // namespace MetroSandbox
