#pragma once
// The weapons a character holds, built from primitives under its grip (HumanoidParts::grip): the baseball
// bat along the grip's +Z, and the six pistols (each its own size and colour) along the forearm, with a
// firing point at the muzzle and a muzzle flash that the pistol's FireScript plays. Hidden until drawn.

#include "gameplay/player/WeaponType.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace MetroSandbox {

struct PistolParts {
    engine::GameObject* root = nullptr;
    engine::Transform* firingPoint = nullptr;
    engine::ParticleSystem* muzzleFlash = nullptr;
};

class WeaponModels {
public:
    // The bat object (inactive), its handle in the grip.
    static engine::GameObject* BuildBat(engine::Transform& grip);
    // Pistol `type` (Pistol1 .. Pistol6) (inactive), its handle in the grip and its barrel along the forearm.
    static PistolParts BuildPistol(engine::Transform& grip, WeaponType type);
};

}  // namespace MetroSandbox
