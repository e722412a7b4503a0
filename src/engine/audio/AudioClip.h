#pragma once
// A sound: mono or interleaved multi-channel float samples in -1..1 at a sample rate. Clips are immutable
// once made and shared (std::shared_ptr<const AudioClip>) between sources, the model and the mixer thread, so
// their samples may be read from any thread.
//
// The game's sounds are synthesised at load from small recipes (AudioRecipe, AudioClipLibrary) at 44.1 kHz
// mono.

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioRecipe;

class AudioClip {
public:
    static constexpr int kDefaultFrequency = 44100;

    // `samples` interleaved by channel; channels and frequency are raised to at least 1.
    AudioClip(std::string name, std::vector<float> samples, int channels = 1,
              int frequency = kDefaultFrequency);

    // Renders a recipe (see AudioRecipe for the kinds and their parameters).
    static std::shared_ptr<const AudioClip> Synthesize(const AudioRecipe& recipe);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    int samples() const { return frames_; }
    // Seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }
    // Sample of `channel` at a fractional frame position, linearly interpolated; 0 outside the clip.
    float SampleAt(double frame, int channel = 0) const;

private:
    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = kDefaultFrequency;
    int frames_ = 0;
};

}  // namespace engine
