/*
 * Sets off the shake and the blast once, from Start; a missing camera or source skips its own
 * effect alone.
 */
#include "gameplay/combat/ExplosionScript.h"

#include "engine/audio/AudioSource.h"
#include "gameplay/player/AdvancedTPSCamera.h"

namespace MetroSandbox {

void ExplosionScript::Start() {
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get())
        camera->fCamShakeImpulse = kCameraShake;
    if (engine::AudioSource* source = audioSource.get()) source->Play();
}

}  // namespace MetroSandbox
