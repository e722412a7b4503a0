#pragma once
// The sound device: an SDL2 audio device pulling float32 interleaved samples from the engine's AudioMixer,
// which the engine's AudioSystem feeds with the voices of the playing audio sources at the end of each frame
// (volume, pitch, loop, pause and the listener's volume are applied by the model and the mixer).
//
// Open() registers the AudioSystem with the running engine and starts the device at the rate and channel
// count it grants. A machine without a usable device plays silently (logged); the game is unaffected.
// Close() (or destruction) stops the device before the mixer goes. Main thread only; the device callback runs
// on SDL's audio thread and touches nothing but the mixer.

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine {
class Engine;
}

namespace desktop {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // True when a device plays; false (logged) when sound is off for this run.
    bool Open(engine::Engine& engine);
    void Close();

    bool playing() const { return device_ != 0; }
    engine::AudioMixer& mixer() { return mixer_; }
    const std::string& driver() const { return driver_; }

private:
    static void Callback(void* self, unsigned char* stream, int bytes);

    engine::AudioMixer mixer_;
    std::unique_ptr<engine::AudioSystem> system_;
    engine::Engine* engine_ = nullptr;
    unsigned device_ = 0;
    int channels_ = 2;
    bool ownsSubsystem_ = false;
    std::string driver_;
};

}  // namespace desktop
