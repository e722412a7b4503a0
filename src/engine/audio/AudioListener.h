#pragma once
// The ears of the game: a component placed on the camera, plus the process-wide master volume and pause that
// every audio source obeys (unless it ignores them). Master volume scales what the mixer hears (0..1);
// while paused, sources that do not ignore the pause neither advance nor sound, and keep reporting isPlaying.
// Main thread only.

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    static float volume();
    // Clamped to 0..1; a non-number is ignored.
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);

    // The first enabled listener on an active object, or nullptr.
    static AudioListener* active();
    // Master volume 1, not paused (tests call this between cases).
    static void Reset();
};

}  // namespace engine
