#pragma once
// CharacterPad: a changing spot of a test level. When the player (a collider tagged "Player") enters its
// trigger volume, the player becomes character `Index` of the roster (HeroController::SelectCharacterIndex:
// the body, animation set, feet, camera and saved growth of that character; the selection is stored). An
// index outside the roster, or the character already shown, changes nothing. The city offers characters
// through the shop's own offers instead. Main thread only.

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace MetroSandbox {

class CharacterPad : public engine::Component {
public:
    int Index = 0;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace MetroSandbox
