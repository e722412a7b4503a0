/*
 * Mixes submitted voices into an interleaved float buffer. Submit replaces the voice list while
 * carrying over the play state of voices it recognises, and MixInto advances those positions as it
 * renders. The lock is held for a whole call, so a submission or format change falls between two
 * buffers, not inside one.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

AudioMixer::AudioMixer(int outputRate, int outputChannels)
    : rate_(std::max(1, outputRate)), channels_(std::clamp(outputChannels, 1, 8)) {}

int AudioMixer::outputRate() const {
    std::lock_guard lock(mutex_);
    return rate_;
}

int AudioMixer::outputChannels() const {
    std::lock_guard lock(mutex_);
    return channels_;
}

void AudioMixer::Configure(int outputRate, int outputChannels) {
    std::lock_guard lock(mutex_);
    rate_ = std::max(1, outputRate);
    channels_ = std::clamp(outputChannels, 1, 8);
}

void AudioMixer::Submit(const std::vector<AudioVoice>& voices) {
    std::lock_guard lock(mutex_);
    std::unordered_map<std::uint64_t, std::size_t> known;
    for (std::size_t i = 0; i < playing_.size(); ++i) known[playing_[i].voice.id] = i;
    std::vector<Playing> next;
    next.reserve(voices.size());
    for (const auto& v : voices) {
        // Empty clips are left out because MixInto wraps looping positions with fmod by the clip
        // length, and a zero length would give NaN.
        if (!v.clip || v.clip->samples() == 0) continue;
        const double submittedFrame = v.position * v.clip->frequency();
        auto it = known.find(v.id);
        // The clip must match as well as the id; a known id with another clip starts afresh at the
        // submitted position.
        if (it != known.end() && playing_[it->second].voice.clip == v.clip) {
            Playing p = playing_[it->second];
            const double drift = std::fabs(p.frame - submittedFrame) / v.clip->frequency();
            // With the mixer at 1.0 s and the model at 1.1 s the drift is 0.1 s, so the mixer's
            // position stands; at 1.5 s it jumps. A finished voice is not moved, so a model
            // running slightly behind cannot replay its end.
            if (!p.finished && drift > kResyncSeconds) p.frame = submittedFrame;
            p.voice = v;
            next.push_back(std::move(p));
        } else {
            Playing p;
            p.voice = v;
            p.frame = submittedFrame;
            next.push_back(std::move(p));
        }
    }
    playing_ = std::move(next);
}

void AudioMixer::MixInto(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard lock(mutex_);
    const std::size_t total = static_cast<std::size_t>(frames) * channels_;
    std::fill(out, out + total, 0.0f);
    for (auto& p : playing_) {
        if (p.finished || p.voice.paused) continue;
        const AudioClip& clip = *p.voice.clip;
        const double length = clip.samples();
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves 0.5
        // per frame.
        const double step = static_cast<double>(p.voice.pitch) * clip.frequency() / rate_;
        const float gain = p.voice.volume;
        for (int f = 0; f < frames; ++f) {
            if (p.voice.loop) {
                p.frame = std::fmod(p.frame, length);
                // fmod keeps the sign, so reverse play needs the length added: -10 in a 100-frame
                // clip becomes 90.
                if (p.frame < 0.0) p.frame += length;
            } else if (p.frame < 0.0 || p.frame >= length) {
                p.finished = true;
                break;
            }
            // Silent voices skip the mixing but still advance, so they return at the right place
            // when the volume rises.
            if (gain != 0.0f) {
                for (int c = 0; c < channels_; ++c)
                    out[static_cast<std::size_t>(f) * channels_ + c] +=
                        gain * clip.SampleAt(p.frame, c % clip.channels());
            }
            p.frame += step;
        }
    }
    // Clamped after summing, as two voices at 0.8 can reach 1.6.
    for (std::size_t i = 0; i < total; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return playing_.size();
}

double AudioMixer::PositionOf(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    for (const auto& p : playing_)
        if (p.voice.id == id) return p.frame / p.voice.clip->frequency();
    return -1.0;
}

}  // namespace engine
