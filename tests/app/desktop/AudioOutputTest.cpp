// The sound device hears the playing audio sources: SDL's "disk" driver writes what the device plays to a
// file, which the test reads back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "app/desktop/AudioOutput.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecipe.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace ruzo::test {
namespace {

namespace fs = std::filesystem;

// Each case plays a looping square wave through AudioOutput into a raw file, then compares the
// loudest of the last samples with the product of the volumes involved. The last test asks for a
// device that does not exist and captures the process's stderr while the output opens. Both choose
// the SDL driver through environment variables, which have to be set before Open. The output is
// closed before the recorded file is read.
struct SoundCase {
    const char* name;
    float volume;
    bool mute;
    bool pause;
    float listenerVolume;
    bool audible;
};

class AudioDevice : public ::testing::TestWithParam<SoundCase> {
protected:
    void SetUp() override {
        // The name is the same for all cases run in one process, which is why the file is removed
        // before each case as well as after it.
        file = fs::path(::testing::TempDir()) / ("ruzo-audio-" + std::to_string(::getpid()) + ".raw");
        fs::remove(file);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // milliseconds between buffers: fast
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
        // The listener's volume is static, so the 0.5 of one case would otherwise carry over into
        // the next.
        engine::AudioListener::Reset();
        fs::remove(file);
    }
    fs::path file;
};

TEST_P(AudioDevice, MixesWhatThePlayingSourcesSound) {
    const SoundCase& c = GetParam();
    TestWorld world;
    desktop::AudioOutput output;
    if (!output.Open(world.engine())) GTEST_SKIP() << "SDL's disk audio driver is not available";

    engine::AudioRecipe recipe;
    recipe.kind = engine::AudioRecipeKind::Square;
    recipe.frequency = 440.0f;
    recipe.duration = 2.0f;
    recipe.volume = 0.8f;
    auto* source = world.Create("Speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::Synthesize(recipe));
    // The disk driver can run faster than real time and use up the clip's 2 seconds during the
    // sleep below. Looping keeps sound in the last samples.
    source->loop = true;
    source->SetVolume(c.volume);
    source->mute = c.mute;
    engine::AudioListener::SetVolume(c.listenerVolume);
    source->Play();
    world.Step(2);
    // The source has already played for two frames, so this case tests silencing a running sound,
    // not one that never started.
    if (c.pause) source->Pause();
    world.Step(3);
    // SDL feeds the device on its own thread, so real time has to pass for buffers with the latest
    // state to be written.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // Closing the device also closes the driver's file, so the read below sees all of it.
    output.Close();

    // The file has no header: it is read as bare 32-bit floats, and an incomplete one at the end
    // stops the loop.
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float s = 0.0f;
    while (in.read(reinterpret_cast<char*>(&s), sizeof(s))) samples.push_back(s);
    // This has to be fatal: with fewer than 1000 samples the unsigned subtraction below would wrap
    // round.
    ASSERT_GT(samples.size(), 1000u) << "the device wrote (almost) nothing";
    // What the device played last, well after the frames above (a pause reaches the mixer with its frame).
    float peak = 0.0f;
    for (std::size_t i = samples.size() - 1000; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    if (c.audible) {
        // The recipe's 0.8 is scaled by both volumes: 0.8 x 1 x 1 = 0.8 for "Playing", 0.8 x 0.5 x
        // 0.5 = 0.2 for the half volumes. Leaving out one of the halves would give 0.4, outside
        // the tolerance of 0.1.
        EXPECT_NEAR(peak, 0.8f * c.volume * c.listenerVolume, 0.1f);
    } else {
        EXPECT_LT(peak, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioDevice,
    ::testing::Values(SoundCase{"Playing", 1.0f, false, false, 1.0f, true},
                      SoundCase{"HalfVolumeTimesListener", 0.5f, false, false, 0.5f, true},
                      SoundCase{"Muted", 1.0f, true, false, 1.0f, false},
                      SoundCase{"Paused", 1.0f, false, true, 1.0f, false}),
    [](const ::testing::TestParamInfo<SoundCase>& p) { return std::string(p.param.name); });

}  // namespace
// Without a usable sound device the console gets one line saying that sound is off, and none of the sound
// library's own error lines.
TEST(AudioDeviceMissing, SaysOnceThatSoundIsOff) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("AUDIODEV", "ruzo-no-such-device", 1);
    const fs::path captured = fs::path(::testing::TempDir()) / ("ruzo-stderr-" + std::to_string(::getpid()));
    // Text still buffered goes to the real stderr before descriptor 2 is switched.
    std::fflush(stderr);
    // The redirection works on the descriptor because the sound library writes to stderr itself,
    // past the engine's log. The duplicate kept here is what restores it.
    const int saved = ::dup(2);
    std::FILE* sink = std::fopen(captured.c_str(), "w");
    ASSERT_NE(sink, nullptr);
    ::dup2(::fileno(sink), 2);
    bool opened = false;
    std::size_t soundIsOff = 0;
    {
        // The block ends while stderr is still redirected, so anything printed as the output and
        // the world are destroyed is captured too. The two results are kept outside it for the
        // checks.
        TestWorld world;
        desktop::AudioOutput output;
        opened = output.Open(world.engine());
        soundIsOff = world.log().Count("sound is off", engine::LogLevel::Warning);
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(sink);
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("AUDIODEV");
    std::ifstream in(captured);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(captured);
    // The skip comes after stderr, the environment and the capture file have been dealt with, so
    // it leaves nothing behind for other tests.
    if (opened) GTEST_SKIP() << "a sound device answered to the missing device's name";
    EXPECT_EQ(soundIsOff, 1u);
    // "ALSA lib" is how the ALSA library begins its own error lines.
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
}

}  // namespace ruzo::test
