#pragma once
// OpenAdBG: the guard of the app-open cover, the full-screen object (Yieldra::OpenAdBG) that hides the game
// while an app-open ad is being shown. OpenAdsManager shows the cover just before it shows an app-open ad
// and hides it on every path that ends, fails or skips that ad; this component, on the cover object, makes
// sure the cover can never stay up over the game should a path or a network be silent. While the cover is
// up it takes it down, with a warning,
//   - once no app-open ad has been in progress (loading, waiting to be shown, on screen) for kIdleSeconds;
//   - after kMaxSecondsWithoutAd with no app-open ad on screen (a load or a show that never answers).
// OpenAdsManager adds it to the cover object when the SDK object names one. Real seconds; main thread only.

#include "engine/core/Component.h"

class OpenAdBG : public engine::Component {
public:
    static constexpr double kIdleSeconds = 1.0;
    static constexpr double kMaxSecondsWithoutAd = 10.0;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Real seconds the cover has been up; 0 while it is down.
    double SecondsUp() const;

private:
    bool up_ = false;
    double shownAt_ = 0.0;
    double idleSince_ = -1.0;  // when nothing was last in progress; < 0 while something is
};
