#pragma once
// The drawn body of a roster character (CharacterProfile): a person (kind "human": HumanoidModel in the
// profile's height, build from its width, and its colour for the clothes) or a dinosaur (DinosaurModel
// from its sizes, legs and colour), with the weapons in its grip: the bat and the six pistols, each pistol
// with its muzzle flash and shot tracer (ShotTracer; it finds the pistol's FireScript when that is added).
// Everything hangs under `body`, whose scale is the character's growth.

#include <array>

#include "gameplay/models/WeaponModels.h"

namespace engine {
class GameObject;
class Skeleton;
class Transform;
}  // namespace engine

namespace MetroSandbox {

struct CharacterProfile;

struct CharacterModelParts {
    engine::GameObject* model = nullptr;
    engine::Skeleton* skeleton = nullptr;
    engine::Transform* grip = nullptr;
    engine::Transform* leftFoot = nullptr;
    engine::Transform* rightFoot = nullptr;
    engine::Transform* extraLeftFoot = nullptr;  // the front feet of a four-legged body
    engine::Transform* extraRightFoot = nullptr;
    engine::GameObject* bat = nullptr;
    std::array<PistolParts, 6> pistols{};
};

class CharacterModel {
public:
    static CharacterModelParts Build(engine::GameObject& body, const CharacterProfile& profile);
};

}  // namespace MetroSandbox
