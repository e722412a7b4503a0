#pragma once
// One sound that should be heard now: what the audio model hands to the mixer each frame.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

struct AudioVoice {
    // Stable while this playback lasts; a restart (Play again, a new one-shot) gets a new id.
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // seconds into the clip when the model took the snapshot
    float volume = 1.0f;    // final gain: source volume x one-shot scale x listener volume (0 when muted)
    float pitch = 1.0f;     // playback rate; negative plays backwards
    bool loop = false;
    bool paused = false;  // keeps its place, silent
};

}  // namespace engine
