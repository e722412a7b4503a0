#pragma once
// DayNightManager: turns the sky slowly, half a degree per second of game time, through the sky material's
// float "_Rotation" (kept in [0, 360)). Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class DayNightManager : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 0.5f;

    void Update() override;
};

}  // namespace MetroSandbox
