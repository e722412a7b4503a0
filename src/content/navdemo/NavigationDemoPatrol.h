#pragma once
// NavigationDemoPatrol: sends the agent on its object from one of `points` to the next, round and round,
// pausing `pause` seconds at each. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace content {

class NavigationDemoPatrol : public engine::Component {
public:
    std::vector<engine::Vector3> points;
    float pause = 0.5f;

    void Start() override;
    void Update() override;

private:
    std::size_t next_ = 0;
    float waited_ = 0.0f;
};

}  // namespace content
