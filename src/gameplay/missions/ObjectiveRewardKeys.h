#pragma once
// ObjectiveRewardKeys: the keyboard's way to the reward panel's two controls. On the panel's object, so it
// acts only while the panel is shown, and only under keyboard and mouse: C claims, X claims twice the cash
// behind a rewarded video (ObjectiveManager::Claim and Double_Claim). Main thread only.

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"

namespace MetroSandbox {

class ObjectiveRewardKeys : public engine::Component {
public:
    engine::KeyCode claimKey = engine::KeyCode::C;
    engine::KeyCode doubleClaimKey = engine::KeyCode::X;

    void Update() override;
};

}  // namespace MetroSandbox
