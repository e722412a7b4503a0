/*
 * Collects the voices afresh each frame and keeps none itself.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSystem::EndOfFrame() {
    mixer_.Submit(AudioSource::AllVoices());
}

}  // namespace engine
