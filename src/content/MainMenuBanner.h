#pragma once
// MainMenuBanner: what the main menu asks of the SDK when it starts. With the SDK facade open it shows the
// standard banner for placement Menu ("Main_Menu_Banner", standard size, AdMob top right, MAX top right, not
// expandable) and hides the second banner; otherwise it opens the facade (initYieldra with the same two
// positions) and then asks for the same banner, so that the first visit of a session shows it too.
//
// A scene component of the main menu (placeholder or real). Main thread only.

#include "engine/core/Component.h"

namespace content {

class MainMenuBanner : public engine::Component {
public:
    static constexpr const char* kSubPlacement = "Main_Menu_Banner";
    static constexpr int kAdmobTopRight = 3;
    static constexpr int kMaxTopRight = 2;

    void Start() override;
};

}  // namespace content
