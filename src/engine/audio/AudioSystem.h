#pragma once
// Connects the audio model to a mixer: registered with the Engine (Engine::AddSystem), it hands the voices of
// every enabled audio source to the mixer at the end of each frame. The front end owns both objects and
// keeps them alive while the engine runs; headless runs need neither.

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(AudioMixer& mixer) : mixer_(mixer) {}
    void EndOfFrame() override;

private:
    AudioMixer& mixer_;
};

}  // namespace engine
