#pragma once
// CharacterTrigger: a volume in the city that offers one character for a rewarded video. When a body tagged
// "Player" enters it, the offer is made through the inventory (InventoryUIController, placement GamePlay,
// "Character_RV_Gameplay"; no video for a character already owned) and the volume is destroyed at once, so
// the offer is made once per scene load whether or not the video is watched. Put it on an object with a
// trigger collider. Main thread only.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Scene;
struct Vector3;
}  // namespace engine

namespace MetroSandbox {

class CharacterTrigger : public engine::Component {
public:
    int Index = 0;  // the character offered (a list position of the roster)

    void OnTriggerEnter(engine::Collider& other) override;

    // A trigger volume standing on the ground at `base`, offering character `index`, with a pad and a
    // turning token above it that show where it is. For scene builders.
    static CharacterTrigger* Place(engine::Scene& scene, engine::GameObject* parent,
                                   const engine::Vector3& base, int index);

private:
    bool used_ = false;
};

}  // namespace MetroSandbox
