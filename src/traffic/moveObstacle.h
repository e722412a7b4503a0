#pragma once
// moveObstacle: spins its object about its own up axis at `speed` degrees per second of game time.

#include "engine/core/Component.h"

class moveObstacle : public engine::Component {
public:
    float speed = 5.0f;  // degrees per second

    void Update() override;
};
