#pragma once
// The pull mixer between the audio model and a sound device. The model (main thread) submits the voices that
// should sound once a frame; the device's callback (its own thread) pulls mixed samples with MixInto. Both
// may run at once: every member is guarded by one mutex, held briefly.
//
// A voice keeps its own play position in the mixer between submissions, so sound stays smooth however frames
// and device callbacks interleave. A submission updates volume, pitch, loop and pause of known voices and
// moves a voice only when the model's position differs from the mixer's by more than kResyncSeconds (a seek).
// Voices missing from a submission stop; new ones start at the submitted position. A voice that runs off the
// end of a non-looping clip falls silent and is dropped at the next submission.
//
// The front end owns one mixer, opens the device at the mixer's rate and channel count (SDL2: float32
// samples, interleaved) and calls MixInto from its callback. Resampling is linear.

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioMixer {
public:
    static constexpr double kResyncSeconds = 0.25;

    explicit AudioMixer(int outputRate = AudioClip::kDefaultFrequency, int outputChannels = 2);

    int outputRate() const;
    int outputChannels() const;
    // Changes the output format (e.g. what the device granted). Voices keep their positions.
    void Configure(int outputRate, int outputChannels);

    void Submit(const std::vector<AudioVoice>& voices);
    // Overwrites `out` with `frames` interleaved frames of the mix, clamped to -1..1.
    void MixInto(float* out, int frames);

    std::size_t voiceCount() const;
    // The mixer's own position of a voice in seconds, or a negative value when it holds no such voice.
    double PositionOf(std::uint64_t id) const;

private:
    struct Playing {
        AudioVoice voice;
        double frame = 0.0;  // position in clip frames
        bool finished = false;
    };

    mutable std::mutex mutex_;
    int rate_;
    int channels_;
    std::vector<Playing> playing_;
};

}  // namespace engine
