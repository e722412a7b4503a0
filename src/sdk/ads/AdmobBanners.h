#pragma once
// AdmobBanners: the three AdMob banners (standard, medium rectangle, second banner). The facade
// (Yieldra::ShowBanner and friends) checks the request and queues these calls on the main thread.
//
// This class carries what the facade and the placement reader reach; the banner views and their events are
// filled in by the banner work. Until then no banner is created: the show calls answer false.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

class AdmobBanners : public engine::Component {
public:
    static AdmobBanners* Instance();

    bool AreExpandableBanner = false;  // collapsible banners allowed (placement document, remote settings)

    // True when a new banner was created.
    bool ShowBanner(platform::AdmobAdSize size, int position, bool collapsible, bool adaptive);
    void showBigBanner(int position);
    void showDoubleBanner(platform::AdmobAdSize size, int position);
    void hideBanner();
    void hideBigBanner();
    void hideDoubleBanner();

    void Awake() override;

private:
    static engine::Ref<AdmobBanners> instance_;
};
