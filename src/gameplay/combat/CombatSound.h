#pragma once
// The one-shot sounds of weapons, bullets and explosions, through the gameplay's audio manager when the scene
// has one (so its record of sounds played sees them), else straight through the process-wide music manager;
// nothing plays without either, or without a clip. Private to the combat folder.

#include <memory>

namespace engine {
class AudioClip;
}

namespace MetroSandbox::combat_sound {

void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume);

}  // namespace MetroSandbox::combat_sound
