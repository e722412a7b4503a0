#pragma once
// MedkitScript: a medkit pickup (tag "Medkit"). It turns at 75 degrees per second; Get() adds one medkit to
// the inventory (it heals only when used from there), plays the grab sound and removes the pickup. It pays
// once. HealthAmount is scene data that the heal does not use (the player controller heals to full).
// Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class MedkitScript : public engine::Component {
public:
    int HealthAmount = 20;

    void Update() override;
    void Get();

    bool taken() const { return taken_; }

private:
    bool taken_ = false;
};

}  // namespace MetroSandbox
