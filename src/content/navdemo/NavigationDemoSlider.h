#pragma once
// NavigationDemoSlider: moves its object to and fro along `offset` from where it started, taking `period`
// seconds for a round trip. Main thread only.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace content {

class NavigationDemoSlider : public engine::Component {
public:
    engine::Vector3 offset = engine::Vector3::zero();
    float period = 8.0f;

    void Start() override;
    void Update() override;

private:
    engine::Vector3 start_;
    float time_ = 0.0f;
};

}  // namespace content
