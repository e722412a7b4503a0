#pragma once
// SdkSettings: the one place that puts the SDK-wide settings record of a placement document (its "Configs"
// entry, with the banner and app-open entries it reads beside it) into the SDK's parts: the SDK object,
// the review manager, the Firebase manager, the AdMob banners and the app-open manager. Parts that do not
// exist yet are skipped (the app-open and banner managers read their values again when a later document is
// applied).
//
// Two sources apply it, with the differences as named branches of the same function:
//   Source::LocalDocument   the local "AdsConfig" read on the splash scene's first frame (and read again
//                           when a remote text cannot be read);
//   Source::Remote          the document in force once remote configuration is active. Only this source
//                           sets the no-internet switch, the revenue factors, the quality switches and
//                           ShowInterInsteadOfRV; its expandable-banner switch is the "Configs" entry's
//                           SimpleBanner rather than the "BannerAds" entry's.
//
// Both sources follow the same ranges: a number outside its meaningful range is clamped to the nearest end
// with one warning naming the key (the ranges below), so no document can stall the start-up, flood the game
// with ads or report absurd revenue. Warnings carry the source's calling place ("PlaceholderReader" for the
// local document, "FirebaseManager" for remote configuration).
//
// Main thread only.

#include <string>
#include <string_view>

struct Root;

class SdkSettings {
public:
    enum class Source { LocalDocument, Remote };

    // Ranges of the whole-number settings (inclusive).
    static constexpr int kMinAdTimerInter = 1;     // seconds between full-screen ads: at least one ...
    static constexpr int kMaxAdTimerInter = 3600;  // ... and at most an hour
    static constexpr int kMinOpenAdWait = 0;       // wait for the launch ad before the main menu
    static constexpr int kMaxOpenAdWait = 30;
    static constexpr int kMinAdBreakTimer = 10;    // ad-break period: not every frame ...
    static constexpr int kMaxAdBreakTimer = 3600;  // ... and at most an hour
    static constexpr int kMinReviewLevel = 1;      // a game level number
    static constexpr int kMaxReviewLevel = 100000;
    static constexpr int kMinReviewDialogType = 1;  // the two custom dialog layouts
    static constexpr int kMaxReviewDialogType = 2;
    // Revenue factors: a positive finite number at most this; anything not positive or not finite reads as 1.
    static constexpr double kMaxRevenueFactor = 100.0;

    // Applies `document`'s settings from `source`. Returns the summary of what was applied, one
    // " label:value" per setting in the order applied (the remote start-up logs it).
    static std::string Apply(const Root& document, Source source);

    // The checks Apply uses. Each warns once (calling place `place`, naming `key`) when it changes the
    // value.
    static int ClampInt(std::string_view place, std::string_view key, int value, int low, int high,
                        std::string_view unit = "");
    static double RevenueFactor(std::string_view place, std::string_view key, double value);
};
