#pragma once
// TimedHide: switches its object off `seconds` of game time after it was last switched on (a short notice).
// Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class TimedHide : public engine::Component {
public:
    float seconds = 2.0f;

    void OnEnable() override;
    void Update() override;

private:
    double shownAt_ = 0.0;
};

}  // namespace MetroSandbox
