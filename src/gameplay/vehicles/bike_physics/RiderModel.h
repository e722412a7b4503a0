#pragma once
// RiderModel: the drawn body of a roster character as a bike's rider or its ragdoll: the character's person
// or dinosaur on its skeleton (as CharacterModel builds it, without the weapons), in the character's height
// and colours. The model's origin is at its feet, facing +Z. Main thread only.

namespace engine {
class GameObject;
class Skeleton;
}  // namespace engine

namespace MetroSandbox {
struct CharacterProfile;
}

namespace MotoDyn {

struct RiderParts {
    engine::GameObject* model = nullptr;
    engine::Skeleton* skeleton = nullptr;
    bool human = true;
};

class RiderModel {
public:
    static RiderParts Build(engine::GameObject& parent, const MetroSandbox::CharacterProfile& profile);
};

}  // namespace MotoDyn
