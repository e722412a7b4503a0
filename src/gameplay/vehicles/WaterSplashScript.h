#pragma once
// WaterSplashScript: on a splash effect; when the splash object starts it plays one of its splash sounds,
// drawn uniformly, through its audio source. Without sounds or a source it stays silent. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace MetroSandbox {

class WaterSplashScript : public engine::Component {
public:
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClip_Splashes;
    engine::Ref<engine::AudioSource> audioSource;

    void Start() override;
};

}  // namespace MetroSandbox
