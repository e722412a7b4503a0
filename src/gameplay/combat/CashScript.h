#pragma once
// CashScript: a cash pickup (tag "Cash"). It turns at rotationSpeed degrees per second. Get() grants
// CashAmount at once when isGainable, otherwise after a completed rewarded video ("Cash_Env_RV"); a video
// not completed leaves the cash where it is, and the next touch asks again. The grant adds the cash
// (HeroController::UpdateCoin, which stores it at once), plays the coin sound and removes the pickup. A
// pickup pays once: a second touch or a second completed video after the grant does nothing, and a video
// that completes after the pickup is gone pays nothing (the request holds it by a weak handle).
// Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class CashScript : public engine::Component {
public:
    bool isGainable = false;
    int CashAmount = 100;
    float rotationSpeed = 75.0f;

    void Update() override;
    void Get();

    bool granted() const { return granted_; }

private:
    void Grant();
    bool granted_ = false;
};

}  // namespace MetroSandbox
