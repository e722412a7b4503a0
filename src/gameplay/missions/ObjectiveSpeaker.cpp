/*
 * Turns the player's presence in a trigger volume into a talk prompt and spoken lines. The trigger
 * callbacks set inReach_, Update polls the interact action and refreshes the prompt while it is
 * set, and the HUD button's listener is the second way in. Both ways end in Talk, and the prompt's
 * last state is remembered so that the HUD hears of changes alone.
 */
#include "gameplay/missions/ObjectiveSpeaker.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/GameManager.h"

namespace MetroSandbox {

void ObjectiveSpeaker::Start() {
    // The phone's USE button talks too: it reaches the player's interaction, which has nothing to do with a
    // character, so the speaker listens to the button itself.
    const GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    engine::Button* button =
        hud && hud->Button_Interact ? hud->Button_Interact->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // The button belongs to the HUD and keeps this listener, so the lambda holds a Ref and tests
    // it at each click instead of using a bare this.
    const engine::Ref<ObjectiveSpeaker> self(this);
    buttonListener_ = button->onClick.AddListener([self] {
        ObjectiveSpeaker* speaker = self.get();
        // Speakers share the one button, so inReach_ picks out the one the player stands at. The
        // scheme test leaves keyboard interacts to Update; without it one interact could speak
        // twice.
        if (speaker && speaker->inReach_ && !GameManager::UsesKeyboardMouse()) speaker->Talk();
    });
}

void ObjectiveSpeaker::OnDestroy() {
    const GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    // A buttonListener_ of -1 means Start found no button, so there is nothing to remove.
    if (buttonListener_ < 0 || !hud || !hud->Button_Interact) return;
    if (auto* button = hud->Button_Interact->GetComponent<engine::Button>())
        button->onClick.RemoveListener(buttonListener_);
}

bool ObjectiveSpeaker::HasLines() const {
    ObjectiveManager* manager = ObjectiveManager::instance.get();
    const ObjectiveItem* p = manager ? manager->Objective_Current() : nullptr;
    // SpeecIndex is the next line to say: with three speeches, 2 still has a line and 3 has none
    // left. The test for a negative index must stand before the size comparison's result is
    // trusted as a valid position.
    return p && !p->isDone && p->Speecher == gameObject().name && p->SpeecIndex >= 0 &&
           p->SpeecIndex < static_cast<int>(p->Speeches.size());
}

void ObjectiveSpeaker::Talk() {
    if (ObjectiveManager* manager = ObjectiveManager::instance.get()) manager->Speak(gameObject().name);
    if (ObjectiveChecker* checker = GetComponent<ObjectiveChecker>()) checker->Speak();
}

void ObjectiveSpeaker::Update() {
    if (!inReach_) return;
    if (GameManager::UsesKeyboardMouse()) {
        const GameManager* manager = GameManager::Instance.get();
        if (manager && manager->interactAction.WasReleasedThisFrame() && HasLines()) Talk();
    }
    // Asks HasLines again after Talk, so a talk that uses up the last line takes the prompt down
    // in the same frame.
    SetPrompt(HasLines());
}

void ObjectiveSpeaker::OnDisable() {
    // Update returns at once when out of reach, so the prompt has to be taken down here along with
    // the flag.
    SetPrompt(false);
    inReach_ = false;
}

void ObjectiveSpeaker::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) inReach_ = true;
}

void ObjectiveSpeaker::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    inReach_ = false;
    SetPrompt(false);
}

void ObjectiveSpeaker::SetPrompt(bool shown) {
    // A speaker with no prompt up stops here, so it does not hide interaction text that something
    // else has put on the HUD.
    if (shown == prompting_) return;
    prompting_ = shown;
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (!hud) return;
    if (shown) {
        const engine::KeyCode key =
            GameManager::Instance ? GameManager::Instance->Keycode_Interact : engine::KeyCode::E;
        hud->ShowInteractionText("PRESS " + std::string(engine::KeyCodeName(key)) + " TO TALK");
    } else {
        hud->HideInteractionText(false);
    }
}

}  // namespace MetroSandbox
