/*
 * Sends a clip down one route at most, so a sound is not doubled when both managers exist.
 */
#include "gameplay/combat/CombatSound.h"

#include "engine/audio/AudioSource.h"
#include "frontend/MusicManager.h"
#include "gameplay/hud/AudioManager.h"

namespace MetroSandbox::combat_sound {

void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->PlaySFX(clip, volume);
        return;
    }
    // A music manager without an effects source is skipped.
    if (MusicManager* music = MusicManager::Instance.get())
        if (music->sfxSource) music->PlaySFX(clip, volume);
}

}  // namespace MetroSandbox::combat_sound
