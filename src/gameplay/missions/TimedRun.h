#pragma once
// TimedRun: a race against the clock for the current objective, started and stopped by the chain's scene
// events ("StartRun", "StopRun" sent to its object). Started, it belongs to the objective that is current
// then and counts `seconds` of game time down in the objective panel's countdown ("0:42"); it ends when
// that objective is done or no longer current. When the time runs out the level is reported failed through
// the SDK (reason OutOfTime), the HUD warns "OUT OF TIME!" and the clock starts again, so the run can be
// tried once more. Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class TimedRun : public engine::Component {
public:
    float seconds = 60.0f;

    void Awake() override;
    void Update() override;

    void StartRun();
    void StopRun();
    bool running() const { return running_; }
    float remaining() const { return remaining_; }
    int failures() const { return failures_; }

private:
    void ShowClock() const;

    bool running_ = false;
    float remaining_ = 0.0f;
    int objectiveIndex_ = -1;
    int failures_ = 0;
};

}  // namespace MetroSandbox
