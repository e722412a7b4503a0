/*
 * Turns recipes into sample buffers and reads clips back at fractional positions. Synthesize
 * starts from a zeroed mono buffer sized by TotalDuration, fills it by recipe kind from either the
 * noise generator or Wave, shapes it with Envelope, and hands it to the constructor. The
 * constructor trims the buffer to whole frames, and SampleAt depends on that for its indexing.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioRecipe.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(samples)),
      channels_(std::max(1, channels)),
      frequency_(std::max(1, frequency)) {
    // Integer division drops an incomplete last frame: 7 samples in 2 channels give 3 frames, and
    // the resize leaves 6 samples. SampleAt checks only the frame and channel, so data_ must hold
    // exactly frames_ * channels_ values.
    frames_ = static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
    data_.resize(static_cast<std::size_t>(frames_) * channels_);
}

float AudioClip::SampleAt(double frame, int channel) const {
    // Written as !(frame >= 0.0) so that NaN is rejected too; it must not reach the cast to an
    // index below.
    if (channel < 0 || channel >= channels_ || !(frame >= 0.0) || frame >= frames_) return 0.0f;
    const auto i0 = static_cast<std::size_t>(frame);
    const float frac = static_cast<float>(frame - static_cast<double>(i0));
    const float a = data_[i0 * channels_ + channel];
    // Past the last frame the neighbour counts as 0, so position 9.5 in a 10-frame clip gives half
    // the last sample.
    const float b = i0 + 1 < static_cast<std::size_t>(frames_) ? data_[(i0 + 1) * channels_ + channel] : 0.0f;
    return a + (b - a) * frac;
}

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Value of a periodic wave at phase 0..1.
float Wave(AudioRecipeKind kind, double phase) {
    switch (kind) {
        case AudioRecipeKind::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case AudioRecipeKind::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case AudioRecipeKind::Triangle:
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        default:
            return static_cast<float>(std::sin(kTwoPi * phase));
    }
}

// Level at t seconds into a sound of the given length: a rise from 0 to 1, a fall to sustain, then
// a hold. With attack 0.1, decay 0.1 and sustain 0.5, t = 0.15 is halfway through the decay and
// gives 0.75.
float Envelope(const AudioEnvelope& env, double t, double length) {
    double level;
    if (env.attack > 0.0f && t < env.attack) {
        level = t / env.attack;
    } else {
        const double sinceAttack = t - env.attack;
        level = env.decay > 0.0f && sinceAttack < env.decay
                    ? 1.0 - (1.0 - env.sustain) * sinceAttack / env.decay
                    : env.sustain;
    }
    // Release multiplies the level instead of replacing it, so a sound that ends during its attack
    // or decay still fades to 0. With length 1 and release 0.2, t = 0.9 halves the level.
    if (env.release > 0.0f) level *= std::clamp((length - t) / env.release, 0.0, 1.0);
    return static_cast<float>(level);
}

// xorshift32: the same seed gives the same noise on every machine.
struct Noise {
    std::uint32_t state;
    // A zero state would stay zero through the shifts and xors in Next, so a zero seed is
    // replaced.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// FNV-1a hash with unsigned wrap-around. It gives a noise recipe without a seed a repeatable one
// that depends on its name.
std::uint32_t NameSeed(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Synthesize(const AudioRecipe& recipe) {
    const double rate = kDefaultFrequency;
    const double total = recipe.TotalDuration();
    const auto frames = static_cast<std::size_t>(std::llround(total * rate));
    std::vector<float> out(frames, 0.0f);
    const float volume = std::clamp(recipe.volume, 0.0f, 1.0f);

    switch (recipe.kind) {
        case AudioRecipeKind::Silence:
            break;
        case AudioRecipeKind::Noise: {
            Noise noise(recipe.seed ? recipe.seed : NameSeed(recipe.name));
            // One-pole low-pass coefficient: 1000 Hz at 44100 gives about 0.13, so y moves 13% of
            // the way to each new noise value. Without a lowpass alpha is 1 and y is the raw
            // noise.
            const double alpha =
                recipe.lowpass > 0.0f ? 1.0 - std::exp(-kTwoPi * recipe.lowpass / rate) : 1.0;
            double y = 0.0;
            float peak = 0.0f;
            for (std::size_t i = 0; i < frames; ++i) {
                y += alpha * (noise.Next() - y);
                out[i] = static_cast<float>(y);
                peak = std::max(peak, std::fabs(out[i]));
            }
            // Filtering lowers the level, so the noise is scaled to make its peak equal volume
            // before the envelope is applied. The zero check covers an empty buffer.
            const float scale = peak > 0.0f ? volume / peak : 0.0f;
            for (std::size_t i = 0; i < frames; ++i)
                out[i] *= scale * Envelope(recipe.envelope, static_cast<double>(i) / rate, total);
            break;
        }
        case AudioRecipeKind::Melody: {
            std::size_t start = 0;
            for (const auto& [hz, seconds] : recipe.notes) {
                const auto noteFrames = static_cast<std::size_t>(std::llround(seconds * rate));
                double phase = 0.0;
                // Notes are rounded to frames one by one, so their sum can differ from the rounded
                // total; the second condition stops writes past the buffer.
                for (std::size_t j = 0; j < noteFrames && start + j < frames; ++j) {
                    if (hz > 0.0f) {
                        out[start + j] = volume * Wave(recipe.wave, phase) *
                                         Envelope(recipe.envelope, static_cast<double>(j) / rate, seconds);
                        // Accumulated phase is wrapped into 0..1, the range Wave expects. It does
                        // not move during a rest, whose frames stay at their initial 0.
                        phase += hz / rate;
                        phase -= std::floor(phase);
                    }
                }
                start += noteFrames;
            }
            break;
        }
        default: {
            double phase = 0.0;
            const bool chirp = recipe.kind == AudioRecipeKind::Chirp;
            const AudioRecipeKind wave = chirp ? AudioRecipeKind::Sine : recipe.kind;
            for (std::size_t i = 0; i < frames; ++i) {
                const double t = static_cast<double>(i) / rate;
                out[i] = volume * Wave(wave, phase) * Envelope(recipe.envelope, t, total);
                // The sweep is linear in time: 400 to 800 Hz over 1 s is at 600 Hz after 0.5 s.
                // Adding the current frequency to a running phase keeps the wave continuous while
                // the pitch changes.
                const double hz =
                    chirp && total > 0.0
                        ? recipe.frequency + (recipe.endFrequency - recipe.frequency) * (t / total)
                        : recipe.frequency;
                phase += hz / rate;
                phase -= std::floor(phase);
            }
            break;
        }
    }
    return std::make_shared<AudioClip>(recipe.name, std::move(out), 1, kDefaultFrequency);
}

}  // namespace engine
