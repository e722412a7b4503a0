#pragma once
// FailTrigger: a volume that ends the game (the HUD's game over) when a body tagged "Player", "Airplane" or
// "Helicopter" enters it: deep water without a way out, the edge of the world. Put it on an object with a
// trigger collider; nothing happens without the HUD. Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class FailTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace MetroSandbox
