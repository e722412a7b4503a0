/*
 * Holds the master volume, the pause flag and the registered listeners in one shared state.
 * Constructors and destructors maintain the list, and active() scans it in construction order.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/ResetHooks.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
    std::vector<AudioListener*> listeners;
};

// Built on first use, so it is ready even when called during static initialisation.
ListenerState& State() {
    static ListenerState state;
    return state;
}

}  // namespace

AudioListener::AudioListener() {
    State().listeners.push_back(this);
}

AudioListener::~AudioListener() {
    auto& l = State().listeners;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

float AudioListener::volume() {
    return State().volume;
}

void AudioListener::SetVolume(float v) {
    // std::clamp would let NaN through, because its comparisons with NaN are false.
    if (std::isnan(v)) return;
    State().volume = std::clamp(v, 0.0f, 1.0f);
}

bool AudioListener::pause() {
    return State().paused;
}
void AudioListener::SetPause(bool paused) {
    State().paused = paused;
}

AudioListener* AudioListener::active() {
    for (AudioListener* l : State().listeners)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

// Registrations stay, since listeners remove themselves when destroyed.
void AudioListener::Reset() {
    State().volume = 1.0f;
    State().paused = false;
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("AudioListener", &AudioListener::Reset);

}  // namespace engine
