/*
 * Plays one splash sound, its index drawn between 0 and the last clip's, when the component
 * starts.
 */
#include "gameplay/vehicles/WaterSplashScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"

namespace MetroSandbox {

void WaterSplashScript::Start() {
    engine::AudioSource* source = audioSource.get();
    if (!source || audioClip_Splashes.empty()) return;
    // An empty list has already returned, so this is at least 0.
    const int last = static_cast<int>(audioClip_Splashes.size()) - 1;
    source->SetClip(audioClip_Splashes[static_cast<std::size_t>(engine::Random::Range(0, last))]);
    source->Play();
}

}  // namespace MetroSandbox
