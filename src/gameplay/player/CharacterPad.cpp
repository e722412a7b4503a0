/*
 * Narrows trigger entries down to the player, checks the index against the current roster and asks
 * the hero to change character.
 */
#include "gameplay/player/CharacterPad.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void CharacterPad::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    HeroController* hero = HeroController::instance.get();
    if (!hero || Index < 0 || Index >= static_cast<int>(hero->Characters.size())) return;
    // Compares the body object itself, so stepping onto the pad again does not repeat the
    // selection.
    if (hero->bodyVisual &&
        hero->bodyVisual.get() == hero->Characters[static_cast<std::size_t>(Index)].Player.get())
        return;
    hero->SelectCharacterIndex(Index);
}

}  // namespace MetroSandbox
