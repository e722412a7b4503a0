#pragma once
// A player standing on flat ground (top at y = 0) with the whole rig (managers, HUD, camera), started: the
// first frames have run, so Start has happened on every component. Frames of 1/64 s keep times exact.

#include <gtest/gtest.h>

#include <string>

#include "common/gameplay/GameplayWorld.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/ThirdPersonController.h"

namespace ruzo::test {

class PlayerTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64.0;

    // `storedSelection` is the "SelectedCharacter" stored before the player is built.
    explicit PlayerTest(MetroSandbox::PlayerRigOptions options = {}, int storedSelection = 0) : gw(kFrame) {
        engine::PlayerPrefs::SetInt("SelectedCharacter", storedSelection);
        gw.Ground();
        rig = gw.BuildPlayer(std::move(options));
        gw.world.Step(2);
    }

    MetroSandbox::HeroController& hero() { return *rig.hero; }
    MetroSandbox::ThirdPersonController& motor() { return *rig.motor; }
    engine::Animator& animator() { return *rig.hero->animator; }
    engine::Transform& player() { return rig.hero->transform(); }
    // Runs frames for `seconds` of game time (whole frames).
    void Run(double seconds) { gw.world.Step(static_cast<int>(seconds / kFrame + 0.5)); }
    int Frames(double seconds) const { return static_cast<int>(seconds / kFrame + 0.5); }
    // The keyboard-and-mouse prompt as shown ("" while hidden).
    std::string Prompt() {
        engine::Text* text = rig.hud->InteractionText.get();
        return text && text->gameObject().activeSelf() ? text->text : "";
    }
    std::string BaseState() { return animator().GetCurrentAnimatorStateInfo(0).name; }

    GameplayWorld gw;
    MetroSandbox::PlayerRig rig;
};

}  // namespace ruzo::test
