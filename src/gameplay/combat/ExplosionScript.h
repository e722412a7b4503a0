#pragma once
// ExplosionScript: on an explosion's object. When it starts it shakes the third-person camera (impulse 0.55)
// and plays its sound source. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace MetroSandbox {

class ExplosionScript : public engine::Component {
public:
    static constexpr float kCameraShake = 0.55f;

    engine::Ref<engine::AudioSource> audioSource;

    void Start() override;
};

}  // namespace MetroSandbox
