/*
 * Tests AudioSource playback by stepping a TestWorld in frames of 1/8 s and reading the playing
 * state, time and one-shot count. No mixer takes part: the volume test asks the source for its
 * voice list directly. MakeSource gives a source that waits for an explicit Play or PlayOneShot,
 * and FramesPlaying turns its duration into a frame count. The listener's pause and volume are
 * static, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using ruzo::test::TestWorld;

// Frames of 1/8 s: sums of frame times stay exact.
constexpr double kFrame = 0.125;

std::shared_ptr<const AudioClip> Seconds(float seconds, const char* name = "clip") {
    return std::make_shared<AudioClip>(name,
                                       std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioListener::Reset(); }
    void TearDown() override { AudioListener::Reset(); }

    AudioSource* MakeSource(std::shared_ptr<const AudioClip> clip) {
        auto* src = world.Create("Speaker")->AddComponent<AudioSource>();
        // Turned off before the next Step, so the source does not start by itself and the test
        // decides when playback begins.
        src->playOnAwake = false;
        src->SetClip(std::move(clip));
        return src;
    }
    // Frames until the source stops playing (at most `limit`).
    int FramesPlaying(AudioSource* src, int limit = 200) {
        // A source that never stops ends the loop at the limit, so the caller's comparison fails
        // instead of the test hanging. One that is not playing gives 0.
        int frames = 0;
        while (src->isPlaying() && frames < limit) {
            world.Step();
            ++frames;
        }
        return frames;
    }

    TestWorld world{kFrame};
};

TEST_F(AudioSourceTest, PlaysForItsLengthOverPitch) {
    struct Row {
        float pitch;
        int frames;
    };
    // The frame count is length / |pitch| / 0.125: pitch 2 takes 0.5 s, or 4 frames, and pitch 0.5
    // takes 2 s, or 16. A negative pitch lasts as long as its positive counterpart.
    for (const Row& row : {Row{1.0f, 8}, Row{2.0f, 4}, Row{0.5f, 16}, Row{-1.0f, 8}}) {
        auto* src = MakeSource(Seconds(1.0f));
        src->SetPitch(row.pitch);
        src->Play();
        EXPECT_TRUE(src->isPlaying());
        EXPECT_EQ(FramesPlaying(src), row.frames) << "pitch " << row.pitch;
    }
}

TEST_F(AudioSourceTest, PauseFreezesAndUnPauseResumes) {
    auto* src = MakeSource(Seconds(1.0f));
    src->Play();
    world.Step(3);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    world.Step(20);
    // Three frames of 0.125 s were played before the pause and the 20 paused ones add nothing. The
    // 0.625 s left take 5 frames.
    EXPECT_FLOAT_EQ(src->time(), 0.375f);
    src->UnPause();
    EXPECT_EQ(FramesPlaying(src), 5);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
    auto* held = MakeSource(Seconds(1.0f));
    auto* free = MakeSource(Seconds(1.0f));
    free->ignoreListenerPause = true;
    held->Play();
    free->Play();
    AudioListener::SetPause(true);
    world.Step(4);
    EXPECT_TRUE(held->isPlaying()) << "a listener pause keeps isPlaying";
    EXPECT_EQ(held->time(), 0.0f);
    EXPECT_EQ(free->time(), 0.5f);
    AudioListener::SetPause(false);
    // No time passed for the held source during the pause, so its full second, 8 frames, is still
    // to come.
    EXPECT_EQ(FramesPlaying(held), 8);
}

TEST_F(AudioSourceTest, GameTimeScaleDoesNotStopSound) {
    auto* src = MakeSource(Seconds(1.0f));
    src->Play();
    // With scaled time the source would never end; 8 frames show that it advances by unscaled
    // time.
    engine::Time::timeScale = 0.0f;
    EXPECT_EQ(FramesPlaying(src), 8);
    engine::Time::timeScale = 1.0f;
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndStopEndsEverything) {
    auto* src = MakeSource(Seconds(0.5f));
    src->loop = true;
    src->Play();
    world.Step(5);
    EXPECT_TRUE(src->isPlaying());
    // Five frames make 0.625 s, less one pass of the 0.5 s clip.
    EXPECT_FLOAT_EQ(src->time(), 0.125f);
    src->PlayOneShot(Seconds(2.0f, "shot"), 0.5f);
    EXPECT_EQ(src->oneShotCount(), 1);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->oneShotCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainClipAndEndOnTheirOwn) {
    auto* src = MakeSource(nullptr);
    src->PlayOneShot(nullptr);
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot(Seconds(0.5f, "hit"));
    src->PlayOneShot(Seconds(0.25f, "whoosh"));
    EXPECT_TRUE(src->isPlaying()) << "a one-shot counts as playing";
    // After 0.25 s the shorter one-shot is over and the 0.5 s one goes on.
    world.Step(2);
    EXPECT_EQ(src->oneShotCount(), 1);
    world.Step(2);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, VoicesCarryTheMixedVolume) {
    auto* src = MakeSource(Seconds(1.0f));
    src->SetVolume(0.5f);
    src->Play();
    src->PlayOneShot(Seconds(1.0f, "shot"), 0.5f);
    AudioListener::SetVolume(0.5f);
    std::vector<engine::AudioVoice> voices;
    src->Voices(voices);
    ASSERT_EQ(voices.size(), 2u);
    // Source volume times listener volume, 0.5 * 0.5. The one-shot also multiplies in its own
    // scale: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(voices[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.125f);
    EXPECT_NE(voices[0].id, voices[1].id);

    src->mute = true;
    voices.clear();
    src->Voices(voices);
    // A muted source still lists its voice, at volume 0, so its playback can go on unheard.
    EXPECT_EQ(voices[0].volume, 0.0f);
    src->ignoreListenerVolume = true;
    src->mute = false;
    voices.clear();
    src->Voices(voices);
    // Without the listener's factor only the source's own 0.5 remains.
    EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);

    src->SetEnabled(false);
    voices.clear();
    src->Voices(voices);
    EXPECT_TRUE(voices.empty());
    EXPECT_FALSE(src->isPlaying()) << "disabling a source stops it";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAClipSetRightAfterAdding) {
    auto* src = world.Create("Music")->AddComponent<AudioSource>();
    src->SetClip(Seconds(1.0f));
    src->loop = true;
    // Automatic start waits for the next frame, which leaves time to set the clip after
    // AddComponent. Enabling again, further down, plays without a Step in between.
    EXPECT_FALSE(src->isPlaying());
    world.Step();
    EXPECT_TRUE(src->isPlaying());
    src->SetEnabled(false);
    src->SetEnabled(true);
    EXPECT_TRUE(src->isPlaying()) << "enabling again plays again";
}

TEST_F(AudioSourceTest, VolumeAndPitchStayInRange) {
    auto* src = MakeSource(Seconds(1.0f));
    src->SetVolume(3.0f);
    EXPECT_EQ(src->volume(), 1.0f);
    src->SetVolume(-1.0f);
    EXPECT_EQ(src->volume(), 0.0f);
    src->SetPitch(10.0f);
    EXPECT_EQ(src->pitch(), 3.0f);
    // NaN fails every ordered comparison, so it needs handling apart from the range limits: the
    // earlier pitch of 3 must stay.
    src->SetPitch(std::nanf(""));
    EXPECT_EQ(src->pitch(), 3.0f);
    AudioListener::SetVolume(2.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

}  // namespace
