/*
 * Ties the big banner to this component's enabled state: enabling requests it for the configured
 * placement, disabling hides it.
 */
#include "sdk/ads/showBigBannerManager.h"

#include "sdk/core/Yieldra.h"

void showBigBannerManager::OnEnable() {
    if (Yieldra* sdk = Yieldra::Instance())
        sdk->showBigBanner(BigBannerAdPlaceHolder, PlaceholderLabel(BigBannerAdPlaceHolder), kAdmobPosition,
                           kMaxPosition);
}

void showBigBannerManager::OnDisable() {
    if (Yieldra* sdk = Yieldra::Instance()) sdk->hideBigBanner();
}
