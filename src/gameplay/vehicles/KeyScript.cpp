#include "gameplay/vehicles/KeyScript.h"

#include "engine/core/GameObject.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void KeyScript::GrabIt() {
    HeroController* hero = HeroController::instance.get();
    if (hero) hero->Grab_Key(Key_ID);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Grab();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
        if (hud->Button_Interact) hud->Button_Interact->SetActive(false);
    if (hero) {
        hero->InteractedItem.reset();
        hero->InteractedItemType = ItemType::None;
    }
    if (isLevelitem)
        gameObject().SetActive(false);
    else
        engine::Object::Destroy(&gameObject(), 1.0f);
}

}  // namespace MetroSandbox
