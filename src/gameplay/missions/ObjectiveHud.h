#pragma once
// ObjectiveHud: builds the objective chain's part of the gameplay HUD and wires it to the chain, the same
// for every gameplay scene. Under `canvasObject` (the HUD's canvas, drawn in its 1280 x 720 layout):
//   ObjectivePanel         top left, under the player's card: the icon, the description and the countdown
//   Panel_ObjectiveDone    a card in the middle: "OBJECTIVE COMPLETE", the cash on offer, CLAIM and CLAIM x2
//                          (the second behind a rewarded video); under keyboard and mouse also the keys C and
//                          X
//   Image_ObjectiveDoneCoin the "+cash" line beside the cash counter, shown for 2 s after a claim
//   Panel_Speech           the speech bubble above the prompt: the speaker's name and the typed line
// and on `managers` the SpeechManager. The objective path (`pathdraw`) is the manager's already. Every panel
// starts hidden. Main thread only.

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class ObjectiveManager;
class SpeechManager;

class ObjectiveHud {
public:
    static constexpr float kCoinSeconds = 2.0f;

    // Returns the speech manager it made.
    static SpeechManager* Build(engine::GameObject& canvasObject, engine::GameObject& managers,
                                ObjectiveManager& objectives);
};

}  // namespace MetroSandbox
