#pragma once
// A sound source on an object: one main clip (Play, Stop, Pause, loop) plus any number of one-shots layered
// on top (PlayOneShot). A model of playback in time: positions advance with the engine's unscaled frame time
// times pitch, so sound goes on while the game is paused by time scale 0, stops with AudioListener::pause,
// and isPlaying turns false when a non-looping clip has played its length (length / |pitch| seconds).
// The mixer hears the voices each frame (Voices, AudioSystem).
//
// isPlaying is true while the main clip or a one-shot plays and the source is not paused. A call to Play or
// PlayOneShot takes effect from the next frame's step, so a sound of length L at pitch 1 plays for L seconds
// of frames after the call. Play restarts the main clip from the start (the end for a negative pitch); Stop
// ends the main clip and every one-shot; Pause freezes both and UnPause resumes. Setting another clip stops
// the main clip. Play without a clip does nothing. With playOnAwake the clip plays whenever the source is
// enabled (a clip set right after the source was added plays when the source starts, on the next frame);
// disabling the source stops it. Volume is kept in 0..1 and pitch in -3..3. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    static constexpr int kMaxOneShots = 32;

    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    float spatialBlend = 0.0f;  // kept for the scene data; the mixer plays every source in 2D
    int priority = 128;

    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever plays, at volume() x volumeScale. The oldest one-shot makes room when
    // kMaxOneShots are already sounding. A null clip does nothing.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip; SetTime seeks (clamped into the clip).
    float time() const { return static_cast<float>(position_); }
    void SetTime(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // What this source sounds now, appended to `out` (nothing while disabled or silent).
    void Voices(std::vector<AudioVoice>& out) const;
    static std::vector<AudioVoice> AllVoices();
    static std::vector<AudioSource*> All();

    // Advances playback by `seconds` now; what Update does each frame.
    void Advance(float seconds);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct OneShot {
        std::uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        double position;
        float volumeScale;
        long startFrame;
    };
    bool Heard() const;
    float Gain() const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0.0;
    double delay_ = 0.0;
    std::uint64_t voiceId_ = 0;
    long startFrame_ = -1;  // Time::frameCount when the main clip was started
    std::vector<OneShot> oneShots_;
    bool awakePlayPending_ = false;
};

}  // namespace engine
