/*
 * Gives a key to the hero once, then clears it from the interaction state and hides it. Hero,
 * sound and HUD are each optional: a missing one skips only its own step.
 */
#include "gameplay/vehicles/KeyScript.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void KeyScript::GrabIt() {
    if (taken_) return;
    taken_ = true;
    HeroController* hero = HeroController::instance.get();
    if (hero) hero->Grab_Key(Key_ID);
    engine::Debug::Log("KeyScript: key " + std::to_string(Key_ID) + " ('" + gameObject().name + "') taken");
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Grab();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
        if (hud->Button_Interact) hud->Button_Interact->SetActive(false);
    // Cleared only when it points at this key, so another item the hero has selected stays
    // selected.
    if (hero && hero->InteractedItem.get() == &gameObject()) {
        hero->InteractedItem.reset();
        hero->InteractedItemType = ItemType::None;
    } else if (hero && !hero->InteractedItem) {
        hero->InteractedItemType = ItemType::None;
    }
    // Hidden at once, so it can be neither seen nor touched in the second before it goes.
    gameObject().SetActive(false);
    // A level item stays in the scene, hidden, instead of being destroyed.
    if (!isLevelitem) engine::Object::Destroy(&gameObject(), 1.0f);
}

}  // namespace MetroSandbox
