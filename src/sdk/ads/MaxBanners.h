#pragma once
// MaxBanners: the MAX banners (standard, medium rectangle, second banner) and the fail-over to AdMob.
//
// This class carries what the facade reaches; the banner units and their events are filled in by the
// banner work. Until then no banner is created: the show calls answer false.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

class MaxBanners : public engine::Component {
public:
    static MaxBanners* Instance();

    bool _isBannerCreated = false;
    bool _isBigBannerCreated = false;
    bool isBannerLoaded = false;
    bool isDoubleBannerLoaded = false;
    int testCounter = 0;
    bool showAdmobBannerOnMaxFailed = false;
    bool showAdmobBigBannerOnMaxFailed = false;

    // True when a new banner was created.
    bool ShowBanner(int position, bool adaptive);
    void showBigBanner(int position);
    void ShowDoubleBanner(int position);
    void hideBanner();
    void hideBigBanner();
    void hideDoubleBanner();

    void Awake() override;

private:
    static engine::Ref<MaxBanners> instance_;
};
