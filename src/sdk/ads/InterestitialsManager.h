#pragma once
// InterestitialsManager: keeps an interstitial loaded per configured network and shows it for the placement
// stored on the SDK object, behind the placement's rules and the time gate, with fail-over from MAX to AdMob.
// The facade (Yieldra::ShowInterestitial) runs the connectivity, device and start-up checks before it asks.
//
// This class carries what the facade and the start-up reach; loading, showing and the ad events are filled
// in by the interstitial work. Until then no interstitial is ever available: requests answer false.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

class InterestitialsManager : public engine::Component {
public:
    static InterestitialsManager* Instance();

    // The closed action of the last accepted request; invoked once when an interstitial closes.
    std::function<void()> InterAdClosedCallBack;
    bool interAdClosed = false;
    bool AdmobAdAvailable = false;
    bool isAdmobInterLoading = false;
    bool MaxAdAvailable = false;
    bool isMaxInterLoading = false;
    int retryAttempt = 0;
    bool stop_LockAdShowingAtTheMoment = false;

    // Shows an interstitial for Yieldra's Placeholder_Inter; true when one is being shown.
    bool ShowInterestitial(std::function<void()> closed);
    bool isInterestitialReadyToShow(Placeholders placement, bool loadIfMissing);
    void loadInterestitials();

    void Awake() override;

private:
    static engine::Ref<InterestitialsManager> instance_;
};
