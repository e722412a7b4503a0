/*
 * Start makes its calls on the SDK singleton back to back, opening it first only when it is not
 * yet initialised, and does nothing without one.
 */
#include "content/MainMenuBanner.h"

#include "platform/ads/AdmobTypes.h"
#include "sdk/core/Yieldra.h"

namespace content {

void MainMenuBanner::Start() {
    Yieldra* sdk = Yieldra::Instance();
    if (sdk == nullptr) return;  // a run without the SDK (--skip-sdk)
    if (!sdk->AdsSDKInitialized) sdk->initYieldra(kAdmobTopRight, kMaxTopRight, false);
    sdk->ShowBanner(Yieldra::Placeholders::Menu, kSubPlacement, platform::AdmobAdSize::Banner(),
                    kAdmobTopRight, kMaxTopRight, false);
    sdk->hideSecondBanner();
}

}  // namespace content
