#include "frontend/MusicManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"

using engine::PlayerPrefs;

engine::Ref<MusicManager> MusicManager::Instance;

namespace {
constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kSfxVolume = "SFXVolume";
}  // namespace

void MusicManager::Awake() {
    if (Instance && Instance.get() != this) {
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::Object::DontDestroyOnLoad(&gameObject());
    // The volumes are the player's choice and stand across sessions: a first start stores 1 for a volume
    // not stored yet, and nothing resets a stored one. (Resetting both while "SessionNum" is 0 would reset
    // them at every start, since nothing counts that number.) This runs at creation rather than on the first
    // frame, so that a part created in the same scene reads the stored values on its own first frame.
    if (!PlayerPrefs::HasKey(kSfxVolume)) PlayerPrefs::SetFloat(kSfxVolume, 1.0f);
    if (!PlayerPrefs::HasKey(kMusicVolume)) PlayerPrefs::SetFloat(kMusicVolume, 1.0f);
    // The settings' master sound switch holds from the start of play, before any settings panel is shown.
    engine::AudioListener::SetVolume(PlayerPrefs::GetInt("Music", 1) == 1 ? 1.0f : 0.0f);
}

void MusicManager::Start() {
    if (duplicate_) return;
    if (!music || !sound) return;
    sound->SetValueWithoutNotify(PlayerPrefs::GetFloat(kSfxVolume, 1.0f));
    music->SetValueWithoutNotify(PlayerPrefs::GetFloat(kMusicVolume, 1.0f));
    if (sfxSource) sfxSource->SetVolume(sound->value());
    if (musicSource) musicSource->SetVolume(music->value());
    // The sliders may outlive this player or the other way round: the listeners hold a handle.
    engine::Ref<MusicManager> self(this);
    music->onValueChanged.AddListener([self](float) {
        if (MusicManager* m = self.get()) m->SetMusicVolumeSetting();
    });
    sound->onValueChanged.AddListener([self](float) {
        if (MusicManager* m = self.get()) m->SetSoundVolumeSetting();
    });
}

void MusicManager::OnApplicationFocus(bool focused) {
    if (focused && !duplicate_) ResumeAudio();
}

void MusicManager::OnApplicationPause(bool paused) {
    if (!paused && !duplicate_) ResumeAudio();
}

void MusicManager::PlayMusic(const Clip& clip, bool loop) {
    if (!musicSource) return;
    if (clip && musicSource->clip() == clip && musicSource->isPlaying()) return;
    musicSource->SetClip(clip);
    musicSource->loop = loop;
    musicSource->Play();
}

void MusicManager::StopMusic() {
    if (musicSource) musicSource->Stop();
}

void MusicManager::PlaySFX(const Clip& clip, float volume) {
    if (!sfxSource || !clip) return;
    sfxSource->PlayOneShot(clip, volume);
}

void MusicManager::SetMusicVolume(float v) {
    PlayerPrefs::SetFloat(kMusicVolume, v);
    if (musicSource) musicSource->SetVolume(PlayerPrefs::GetFloat(kMusicVolume, 1.0f));
}

void MusicManager::SetSFXVolume(float v) {
    PlayerPrefs::SetFloat(kSfxVolume, v);
    if (sfxSource) sfxSource->SetVolume(PlayerPrefs::GetFloat(kSfxVolume, 1.0f));
}

void MusicManager::SetMusicVolumeSetting() {
    if (!music) return;
    if (musicSource) musicSource->SetVolume(music->value());
    PlayerPrefs::SetFloat(kMusicVolume, music->value());
}

void MusicManager::SetSoundVolumeSetting() {
    if (!sound) return;
    if (sfxSource) sfxSource->SetVolume(sound->value());
    PlayerPrefs::SetFloat(kSfxVolume, sound->value());
}

void MusicManager::ApplyStoredVolumes() {
    if (musicSource) musicSource->SetVolume(PlayerPrefs::GetFloat(kMusicVolume, 1.0f));
    if (sfxSource) sfxSource->SetVolume(PlayerPrefs::GetFloat(kSfxVolume, 1.0f));
}

void MusicManager::ResumeAudio() {
    if (musicSource) {
        musicSource->SetVolume(PlayerPrefs::GetFloat(kMusicVolume, 1.0f));
        if (musicSource->clip() && !musicSource->isPlaying()) musicSource->Play();
    }
    if (sfxSource) {
        sfxSource->SetVolume(PlayerPrefs::GetFloat(kSfxVolume, 1.0f));
        sfxSource->UnPause();
    }
}

MusicManager* MusicManager::Create(engine::Scene& scene) {
    MusicManager* live = Instance.get();
    engine::GameObject* object = scene.CreateGameObject("MusicManager");
    auto* musicSourceComponent = object->AddComponent<engine::AudioSource>();
    musicSourceComponent->playOnAwake = false;
    musicSourceComponent->loop = true;
    auto* sfxSourceComponent = object->AddComponent<engine::AudioSource>();
    sfxSourceComponent->playOnAwake = false;
    auto* manager = object->AddComponent<MusicManager>();
    manager->musicSource = musicSourceComponent;
    manager->sfxSource = sfxSourceComponent;
    return live ? live : manager;
}
