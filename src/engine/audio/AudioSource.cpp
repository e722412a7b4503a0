/*
 * Models what a source is playing: one main clip plus a list of one-shots, with their positions in
 * seconds. Play and PlayOneShot start sounds, Update advances them through Advance, and Voices
 * describes them in the form AudioMixer::Submit takes. Sources register themselves on construction
 * so AllVoices can gather from them. Volume and pause are combined with the AudioListener settings
 * when voices are gathered, not when a sound starts.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Holds raw pointers that stay valid because the destructor removes its own entry.
std::vector<AudioSource*>& Registry() {
    static std::vector<AudioSource*> sources;
    return sources;
}

// Ids start at 1 and are not reused. A restart gets a new id, so the mixer begins a new voice
// instead of continuing the old position.
std::uint64_t NextVoiceId() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

AudioSource::AudioSource() {
    Registry().push_back(this);
}

AudioSource::~AudioSource() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<AudioSource*> AudioSource::All() {
    return Registry();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the clip already in use leaves it playing. A different one stops the main voice but
    // leaves the one-shots running.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    position_ = 0.0;
}

void AudioSource::SetVolume(float v) {
    if (!std::isnan(v)) volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float p) {
    if (std::isfinite(p)) pitch_ = std::clamp(p, -3.0f, 3.0f);
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
    position_ = pitch_ < 0.0f ? clip_->length() : 0.0;
    delay_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    voiceId_ = NextVoiceId();
    // Advance skips the main voice while this equals the current frame, so a sound is not moved on
    // in the frame that started it, whether Update runs before or after the call.
    startFrame_ = Time::frameCount;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    delay_ = 0.0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Pausing an idle source does nothing. The flag covers the main clip and the one-shots
    // together.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    // One-shots are kept oldest first, so at the limit the longest-running one makes room.
    if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    // Negative scales become 0 and non-finite ones 1. There is no upper limit, so 2 doubles the
    // gain.
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    // In reverse a one-shot starts at the largest double below the clip length and runs down
    // towards 0.
    const double start = pitch_ < 0.0f ? std::nextafter(static_cast<double>(clip->length()), 0.0) : 0.0;
    oneShots_.push_back({NextVoiceId(), std::move(clip), start, scale, Time::frameCount});
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::SetTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    position_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->length()));
}

bool AudioSource::Heard() const {
    return !paused_ && (ignoreListenerPause || !AudioListener::pause());
}

float AudioSource::Gain() const {
    if (mute) return 0.0f;
    return volume_ * (ignoreListenerVolume ? 1.0f : AudioListener::volume());
}

// Moves the model's positions on by real seconds. A zero, negative or NaN time changes nothing,
// and neither does a source held by its own pause or the listener's.
void AudioSource::Advance(float seconds) {
    if (!Heard() || !(seconds > 0.0f)) return;
    const double step = static_cast<double>(seconds) * pitch_;
    if (playing_ && clip_ && startFrame_ != Time::frameCount) {
        double left = seconds;
        // The delay uses up time first, unaffected by pitch. With 0.01 s of delay left, a 0.016 s
        // step at pitch 2 leaves 0.006 s and moves the clip 0.012 s.
        if (delay_ > 0.0) {
            const double used = std::min(delay_, left);
            delay_ -= used;
            left -= used;
        }
        if (left > 0.0) {
            const double length = clip_->length();
            position_ += left * pitch_;
            if (loop && length > 0.0) {
                position_ = std::fmod(position_, length);
                // Reverse loops wrap from the start to the end: -0.1 in a 2 s clip becomes 1.9.
                if (position_ < 0.0) position_ += length;
            } else if (pitch_ >= 0.0f ? position_ >= length : position_ <= 0.0) {
                playing_ = false;
                position_ = 0.0;
            }
        }
    }
    // One-shots take the full step: neither the main clip's delay nor loop applies to them.
    for (auto& s : oneShots_)
        if (s.startFrame != Time::frameCount) s.position += step;
    // The current pitch decides which end counts as finished, so changing its sign during play
    // changes where a one-shot ends.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [this](const OneShot& s) {
                                       return pitch_ >= 0.0f ? s.position >= s.clip->length()
                                                             : s.position <= 0.0;
                                   }),
                    oneShots_.end());
}

void AudioSource::Voices(std::vector<AudioVoice>& out) const {
    if (!isActiveAndEnabled()) return;
    const bool silent = !Heard();
    const float gain = Gain();
    // A delayed clip is not submitted until its delay has run out, so the mixer does not start it
    // early.
    if (playing_ && clip_ && delay_ <= 0.0) {
        AudioVoice v;
        v.id = voiceId_;
        v.clip = clip_;
        v.position = position_;
        v.volume = gain;
        v.pitch = pitch_;
        v.loop = loop;
        // A held voice is still submitted, marked paused. Leaving it out would make the mixer drop
        // it and lose its position.
        v.paused = silent;
        out.push_back(std::move(v));
    }
    for (const auto& s : oneShots_) {
        AudioVoice v;
        v.id = s.id;
        v.clip = s.clip;
        v.position = s.position;
        v.volume = gain * s.volumeScale;
        v.pitch = pitch_;
        v.paused = silent;
        out.push_back(std::move(v));
    }
}

std::vector<AudioVoice> AudioSource::AllVoices() {
    std::vector<AudioVoice> out;
    for (const AudioSource* s : Registry()) s->Voices(out);
    return out;
}

void AudioSource::OnEnable() {
    if (!playOnAwake) return;
    if (clip_)
        Play();
    else
        awakePlayPending_ = true;
}

void AudioSource::Start() {
    // The isPlaying check avoids restarting a sound that was begun by hand in the meantime.
    if (awakePlayPending_ && playOnAwake && clip_ && !isPlaying()) Play();
    awakePlayPending_ = false;
}

// Stop also clears the one-shots and any delay, so nothing resumes when the source is enabled
// again.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    Advance(Time::unscaledDeltaTime);
}

}  // namespace engine
