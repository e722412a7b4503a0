#include "app/desktop/AudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace desktop {

namespace {

// ALSA's library writes its own error lines straight to stderr while SDL probes for a device (eight of
// them on a machine without a sound card). They say nothing the one "sound is off" line does not, so its
// error handler is set to one that drops them, when the library is there at all.
void DropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (alsa == nullptr) alsa = dlopen("libasound.so.2", RTLD_LAZY);
        if (alsa == nullptr) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&DropAlsaLine);
        return true;  // the library stays loaded: SDL uses it
    }();
    (void)done;
}

}  // namespace

AudioOutput::AudioOutput() : mixer_(engine::AudioClip::kDefaultFrequency, 2) {}

AudioOutput::~AudioOutput() {
    Close();
}

bool AudioOutput::Open(engine::Engine& engine) {
    if (device_ != 0) return true;
    if (!system_) {
        system_ = std::make_unique<engine::AudioSystem>(mixer_);
        engine.AddSystem(system_.get());
        engine_ = &engine;
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Debug::LogWarning(std::string("desktop: sound is off (SDL audio: ") + SDL_GetError() + ")");
        return false;
    }
    ownsSubsystem_ = true;
    driver_ = SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "";
    SDL_AudioSpec want{};
    want.freq = mixer_.outputRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mixer_.outputChannels());
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        engine::Debug::LogWarning(std::string("desktop: sound is off (no audio device: ") + SDL_GetError() +
                                  ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    channels_ = have.channels > 0 ? have.channels : 2;
    mixer_.Configure(have.freq, channels_);
    SDL_PauseAudioDevice(device_, 0);
    engine::Debug::Log("desktop: sound on " + driver_ + " at " + std::to_string(have.freq) + " Hz, " +
                       std::to_string(channels_) + " channels");
    return true;
}

void AudioOutput::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        device_ = 0;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
    if (system_) {
        if (engine_ != nullptr && engine::Engine::Current() == engine_) engine_->RemoveSystem(system_.get());
        system_.reset();
        engine_ = nullptr;
    }
}

void AudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    const int frameBytes = static_cast<int>(sizeof(float)) * out->channels_;
    const int frames = frameBytes > 0 ? bytes / frameBytes : 0;
    if (frames <= 0) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    out->mixer_.MixInto(reinterpret_cast<float*>(stream), frames);
    const int rest = bytes - frames * frameBytes;
    if (rest > 0) std::memset(stream + frames * frameBytes, 0, static_cast<std::size_t>(rest));
}

}  // namespace desktop
