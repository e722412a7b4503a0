/*
 * Polls two keys and hands a press to the objective manager; if both go down in the same frame,
 * the else lets only the claim through.
 */
#include "gameplay/missions/ObjectiveRewardKeys.h"

#include "engine/input/Input.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/GameManager.h"

namespace MetroSandbox {

void ObjectiveRewardKeys::Update() {
    if (!GameManager::UsesKeyboardMouse()) return;
    ObjectiveManager* manager = ObjectiveManager::instance.get();
    if (!manager) return;
    if (engine::Input::GetKeyDown(claimKey))
        manager->Claim();
    else if (engine::Input::GetKeyDown(doubleClaimKey))
        manager->Double_Claim();
}

}  // namespace MetroSandbox
