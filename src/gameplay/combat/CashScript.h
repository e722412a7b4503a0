#pragma once
// CashScript: a cash pickup (tag "Cash"). It turns at rotationSpeed degrees per second. Get() grants
// CashAmount at once when isGainable, otherwise after a completed rewarded video ("Cash_Env_RV"); a video
// not completed leaves the cash where it is. The grant adds the cash, plays the coin sound and removes the
// pickup.

#include "engine/core/Component.h"

namespace MetroSandbox {

class CashScript : public engine::Component {
public:
    bool isGainable = false;
    int CashAmount = 100;
    float rotationSpeed = 75.0f;

    void Update() override;
    void Get();

private:
    void Grant();
};

}  // namespace MetroSandbox
