#pragma once
// The whole player rig on flat ground, started (Start has run everywhere), with the sound table of the assets
// and a memory preference store. Frames of 1/64 s keep times exact.

#include <gtest/gtest.h>

#include <vector>

#include "common/gameplay/GameplayWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioVoice.h"
#include "frontend/MusicManager.h"
#include "gameplay/player/PlayerRig.h"

namespace ruzo::test {

class HudTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64.0;

    explicit HudTest(MetroSandbox::PlayerRigOptions options = {}) : gw(kFrame) {
        gw.Ground();
        rig = gw.BuildPlayer(std::move(options));
        gw.world.Step(2);
    }

    // What the music player's effect source sounds now.
    std::vector<engine::AudioVoice> EffectVoices() {
        std::vector<engine::AudioVoice> voices;
        if (MusicManager* player = MusicManager::Instance.get())
            if (player->sfxSource) player->sfxSource->Voices(voices);
        return voices;
    }

    GameplayWorld gw;
    MetroSandbox::PlayerRig rig;
};

}  // namespace ruzo::test
