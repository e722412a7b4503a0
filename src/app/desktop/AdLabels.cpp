/*
 * Builds ad labels from the placement fields the SDK object holds at the moment of the call,
 * choosing the pair of fields by the ad's format or the banner's kind.
 */
#include "app/desktop/AdLabels.h"

#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

namespace desktop {

namespace {

std::string Label(Placeholders placement, const std::string& sub) {
    std::string text = PlaceholderLabel(placement);
    // An empty or "Default" sub-placement adds nothing, so the label is then the placement alone.
    if (!sub.empty() && sub != "Default") text += " / " + sub;
    return text;
}

}  // namespace

std::string FullScreenAdPlacement(const platform::OnScreenAd& ad) {
    const Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return "";
    if (ad.format == "rewarded") return Label(sdk->Placeholder_RV, sdk->RV_subPlaceholder);
    if (ad.format == "rewardedInterstitial")
        return Label(sdk->Placeholder_RVInter, sdk->RVInter_subPlaceholder);
    if (ad.format == "appOpen") return Label(sdk->Placeholder_OpenAd, "");
    // Every format not matched above is labelled with the interstitial's fields.
    return Label(sdk->Placeholder_Inter, sdk->Inter_subPlaceholder);
}

std::string BannerPlacement(const platform::OnScreenBanner& banner) {
    const Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return "";
    if (banner.kind == "mrec") return Label(sdk->Placeholder_BigBanner, sdk->Bigbanner_subPlaceholder);
    // The second banner is told apart by its ad unit, which may be either network's, so both ids
    // are compared.
    if (banner.adUnitId == sdk->AdmobDoubleBannerID || banner.adUnitId == sdk->MaxDoubleBannerUnitID)
        return "second banner";
    return Label(sdk->Placeholder_Banner, sdk->banner_subPlaceholder);
}

}  // namespace desktop
