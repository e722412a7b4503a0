/*
 * Tests how AudioMixer turns lists of voices into output samples, without an audio device. Submit
 * hands over the complete list of current voices, MixInto renders frames and moves the positions
 * on, and PositionOf and voiceCount read the state back. Ramp, Constant and Voice build input
 * whose mix can be worked out by hand. The last test runs Submit and MixInto on two threads at
 * once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/audio/AudioMixer.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioVoice;

// A clip whose sample i is i / 1000 (so positions can be read back from the mix).
std::shared_ptr<const AudioClip> Ramp(int frames) {
    std::vector<float> data(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) data[static_cast<std::size_t>(i)] = static_cast<float>(i) / 1000.0f;
    return std::make_shared<AudioClip>("ramp", std::move(data));
}

std::shared_ptr<const AudioClip> Constant(int frames, float value) {
    return std::make_shared<AudioClip>("flat", std::vector<float>(static_cast<std::size_t>(frames), value));
}

AudioVoice Voice(std::uint64_t id, std::shared_ptr<const AudioClip> clip, float volume = 1.0f) {
    AudioVoice v;
    // The id ties a voice to the position the mixer already holds for it: submitting the same id
    // again continues that voice.
    v.id = id;
    v.clip = std::move(clip);
    v.volume = volume;
    return v;
}

TEST(AudioMixer, SumsVoicesAtTheirVolumeOnEveryChannel) {
    AudioMixer mixer(44100, 2);
    auto a = Voice(1, Constant(100, 0.5f), 0.5f);
    auto b = Voice(2, Constant(100, 0.5f), 1.0f);
    auto paused = Voice(3, Constant(100, 0.5f));
    paused.paused = true;
    mixer.Submit({a, b, paused});
    float out[8];
    mixer.MixInto(out, 4);
    // 0.5 * 0.5 + 0.5 * 1 = 0.75 in all 8 values, which are 4 frames of 2 channels. The paused
    // voice adds nothing.
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.75f);

    mixer.Submit({Voice(4, Constant(100, 0.9f)), Voice(5, Constant(100, 0.9f))});
    mixer.MixInto(out, 4);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "the mix is clamped";
}

TEST(AudioMixer, ResamplesByPitchAndOutputRate) {
    struct Row {
        int rate;
        float pitch;
        float secondSample;
    };
    // The second output sample lies at clip position 44100 / rate * pitch. At 88200 Hz that is
    // 0.5, between samples 0 and 0.001, so 0.0005 has to come from interpolation.
    for (const Row& row : {Row{44100, 1.0f, 0.001f}, Row{44100, 2.0f, 0.002f}, Row{22050, 1.0f, 0.002f},
                           Row{88200, 1.0f, 0.0005f}}) {
        AudioMixer mixer(row.rate, 1);
        auto v = Voice(1, Ramp(1000));
        v.pitch = row.pitch;
        mixer.Submit({v});
        float out[2];
        mixer.MixInto(out, 2);
        EXPECT_NEAR(out[1], row.secondSample, 1e-6f) << row.rate << " Hz, pitch " << row.pitch;
    }
}

TEST(AudioMixer, VoicesEndOrLoopAtTheClipEnd) {
    AudioMixer mixer(44100, 1);
    auto once = Voice(1, Constant(10, 0.5f));
    auto looped = Voice(2, Constant(10, 0.25f));
    looped.loop = true;
    mixer.Submit({once, looped});
    std::vector<float> out(30);
    mixer.MixInto(out.data(), 30);
    // Frame 9 is the last of the 10-frame clip and holds both voices, 0.5 + 0.25. From frame 10 on
    // only the looped one is left.
    EXPECT_FLOAT_EQ(out[9], 0.75f);
    EXPECT_FLOAT_EQ(out[10], 0.25f);
    EXPECT_FLOAT_EQ(out[29], 0.25f);
    mixer.Submit({once, looped});
    mixer.MixInto(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f) << "a finished voice does not start again";
}

TEST(AudioMixer, KeepsItsOwnPositionUnlessTheModelSeeks) {
    AudioMixer mixer(44100, 1);
    auto clip = Ramp(44100);
    auto v = Voice(7, clip);
    mixer.Submit({v});
    std::vector<float> out(4410);
    mixer.MixInto(out.data(), 4410);  // 0.1 s
    v.position = 0.05;                // the model lags by less than the resync threshold
    mixer.Submit({v});
    EXPECT_NEAR(mixer.PositionOf(7), 0.1, 1e-6);
    // 0.6 is 0.5 s away from the mixer's 0.1, far more than the 0.05 ignored above, so the
    // submitted position wins.
    v.position = 0.6;  // a seek
    mixer.Submit({v});
    EXPECT_NEAR(mixer.PositionOf(7), 0.6, 1e-6);
    mixer.Submit({});
    EXPECT_LT(mixer.PositionOf(7), 0.0) << "a voice the model no longer lists stops";
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixer, SubmitAndMixFromTwoThreads) {
    AudioMixer mixer(44100, 2);
    auto clip = Constant(44100, 0.1f);
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> out(512 * 2);
        while (!done.load()) mixer.MixInto(out.data(), 512);
    });
    for (int frame = 0; frame < 500; ++frame) {
        std::vector<AudioVoice> voices;
        for (int i = 0; i < 4; ++i) {
            // The ids change every 50 frames (0 to 3, then 10 to 13), so voices are dropped and
            // added while the other thread mixes.
            auto v = Voice(static_cast<std::uint64_t>(i + (frame / 50) * 10), clip, 0.5f);
            v.position = frame * 0.01;
            voices.push_back(v);
        }
        mixer.Submit(voices);
    }
    done = true;
    // The thread uses mixer and done by reference, so it must end before they go out of scope.
    device.join();
    EXPECT_EQ(mixer.voiceCount(), 4u);
}

}  // namespace
