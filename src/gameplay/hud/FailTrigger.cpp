/*
 * Turns a tagged body's entry into the HUD's game over; further entries change nothing, since
 * ShowGameOverPanel runs its sequence once per scene.
 */
#include "gameplay/hud/FailTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/hud/GameCanvas_Controller.h"

namespace MetroSandbox {

void FailTrigger::OnTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag != "Player" && tag != "Airplane" && tag != "Helicopter") return;
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Show_GameOver();
}

}  // namespace MetroSandbox
