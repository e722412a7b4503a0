#pragma once
// MusicManager: the one audio player of the process. It is created with the first scene that holds one and
// survives every later scene load (a second copy arriving with a later scene destroys itself on creation, so
// the first copy's sources and sliders stay in charge). It owns two sources: `musicSource` for background
// music and `sfxSource` for one-shot sound effects; every other part plays its sounds through `Instance`.
//
// Volumes live in the preference store: "MusicVolume" and "SFXVolume" (floats, default 1). They are the
// player's choice and stand across sessions: creating the first player stores 1 for a volume that is not
// stored yet and resets nothing else ("SessionNum" is not consulted). Creation also applies the stored master
// sound switch "Music" (1 = on) to the listener volume. When the application regains focus or is resumed,
// ResumeAudio restores both sources from the store.
//
// `music` and `sound` are optional volume sliders (0..1) of a settings panel; they are wired on start only
// when both are set. Every reference may be empty; an operation skips what is missing. Main thread only.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Scene;
class Slider;
}  // namespace engine

class MusicManager : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static engine::Ref<MusicManager> Instance;

    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> sfxSource;
    engine::Ref<engine::Slider> music;
    engine::Ref<engine::Slider> sound;

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    // Plays `clip` on the music source with `loop`; nothing without a source, and nothing when that clip is
    // already the source's clip and playing (so re-entering a scene does not restart its music).
    void PlayMusic(const Clip& clip, bool loop);
    void StopMusic();
    // Plays `clip` once on the sound-effect source at `volume` (a scale of the source's volume).
    void PlaySFX(const Clip& clip, float volume);
    // Store the volume and apply the stored value to the source.
    void SetMusicVolume(float v);
    void SetSFXVolume(float v);
    // Slider handlers: apply the slider's value to the source and store it (nothing without the slider).
    void SetMusicVolumeSetting();
    void SetSoundVolumeSetting();
    // Both sources take the stored volumes (what a scene does on entry instead of storing its own level).
    void ApplyStoredVolumes();
    // Music volume from the store, and the music restarted when it holds a clip but stopped; the effect
    // volume from the store, and the effect source un-paused.
    void ResumeAudio();

    // Builds a "MusicManager" object in `scene` with its two sources (music looping, neither playing on
    // awake) and returns the component; when a player already lives, the new copy destroys itself and the
    // live one is returned.
    static MusicManager* Create(engine::Scene& scene);

private:
    bool duplicate_ = false;
};
