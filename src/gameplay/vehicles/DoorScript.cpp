/*
 * Runs a door that each accepted try unlocks, opens or closes, with sound and animation. TryToOpen
 * handles a locked door first: without the key it only warns, and with it OpenTheDoor calls
 * TryToOpen again after a pause to do the opening. LastTimeTry spaces the tries.
 */
#include "gameplay/vehicles/DoorScript.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void DoorScript::Start() {
    if (!anim) anim = GetComponent<engine::Animation>();
}

void DoorScript::PlayClip(const std::string& clip) {
    if (anim) anim->Play(clip);
}

void DoorScript::TryToOpen() {
    const float now = static_cast<float>(engine::Time::time);
    // Refused tries do not restart the second, but a failed try on a locked door does.
    if (!(now - LastTimeTry > 1.0f)) return;
    LastTimeTry = now;
    AudioManager* audio = AudioManager::instance.get();
    if (isLocked) {
        HeroController* hero = HeroController::instance.get();
        const bool hasKey = hero && std::find(hero->Keys_Grabbed.begin(), hero->Keys_Grabbed.end(),
                                              KeyID_ToOpen) != hero->Keys_Grabbed.end();
        if (!hasKey) {
            if (audio) audio->Play_Door_TryOpen();
            if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
                hud->Show_Warning("LOCKED!");
            PlayClip("TryToOpen_" + doorType);
            return;
        }
        isLocked = false;
        engine::Debug::Log("DoorScript: '" + gameObject().name + "' unlocked");
        if (audio) audio->Play_Door_UnLock();
        // On an inactive door no routine starts: it is unlocked but stays shut until the next try.
        if (gameObject().activeInHierarchy()) StartCoroutine(OpenTheDoor());
        return;
    }
    if (isOpened) {
        isOpened = false;
        if (audio) audio->Play_Door_Close();
        PlayClip("Close_Door_" + doorType);
        return;
    }
    isOpened = true;
    engine::Debug::Log("DoorScript: '" + gameObject().name + "' opened");
    PlayClip("Open_Door_" + doorType);
    if (audio) audio->Play_Door_Open(doorMaterial);
    if (ObjectiveManager::instance)
        if (ObjectiveChecker* checker = GetComponent<ObjectiveChecker>()) checker->Collected();
}

engine::Routine DoorScript::OpenTheDoor() {
    // Moves the last try back so the delayed call passes the one-second check. Unlocked at 10.0,
    // the door stores 9.0, and at 10.5 the gap is 1.5. A player's try at 10.2 opens it early and
    // stores 10.2, so the call at 10.5 is refused and does not close it again.
    LastTimeTry -= 1.0f;
    co_await engine::WaitForSeconds(0.5f);
    TryToOpen();
}

}  // namespace MetroSandbox
