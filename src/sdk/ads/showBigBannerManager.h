#pragma once
// showBigBannerManager: put on a panel, it shows the big banner (medium rectangle) while the panel is
// enabled: a request for BigBannerAdPlaceHolder, with the placement's name as sub-placement, at the bottom
// left (AdMob position 4, MAX position 6), and a hide when the panel goes away. Main thread only.

#include "engine/core/Component.h"
#include "sdk/core/Placeholders.h"

class showBigBannerManager : public engine::Component {
public:
    static constexpr int kAdmobPosition = 4;  // bottom left
    static constexpr int kMaxPosition = 6;    // bottom left

    Placeholders BigBannerAdPlaceHolder = Placeholders::Default;

    void OnEnable() override;
    void OnDisable() override;
};
