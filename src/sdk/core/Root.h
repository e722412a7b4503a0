#pragma once
// The placement document: one placement object per game placement plus four fixed entries. A member
// missing from the text is an object with all defaults, so every member exists after reading.
//   the 13 placements   their Inter and RV members serve interstitial and rewarded requests
//   BannerAds           SimpleBanner, MedRect and DoubleBanners configure the three banner kinds
//   OpenAds             OpenAd configures app-open ads
//   RVInters            RVInter configures rewarded interstitials
//   Configs             Config carries the SDK-wide settings; SimpleBanner the remote expandable switch

#include <array>
#include <string_view>

#include "engine/storage/JsonFields.h"
#include "sdk/core/Placeholder.h"

struct Root {
    Placeholder Default;
    Placeholder Menu;
    Placeholder Selection;
    Placeholder Selection1;
    Placeholder LevelComplete;
    Placeholder LevelFailed;
    Placeholder GamePlay;
    Placeholder GamePlay1;
    Placeholder AdBreak;
    Placeholder Revive;
    Placeholder Reward;
    Placeholder SkipLevel;
    Placeholder Shop;
    Placeholder BannerAds;
    Placeholder OpenAds;
    Placeholder RVInters;
    Placeholder Configs;

    // The members in declaration order with their document names: the order the network flags are
    // derived in, and the table that maps a placement name to its member.
    static constexpr std::size_t kMemberCount = 17;
    static const std::array<std::string_view, kMemberCount>& MemberNames();
    Placeholder* Member(std::string_view name);
    const Placeholder* Member(std::string_view name) const;
    Placeholder& MemberAt(std::size_t index);
    const Placeholder& MemberAt(std::size_t index) const;

    bool operator==(const Root&) const = default;
};

RUZO_JSON_FIELDS(Root, Default, Menu, Selection, Selection1, LevelComplete, LevelFailed, GamePlay, GamePlay1,
                 AdBreak, Revive, Reward, SkipLevel, Shop, BannerAds, OpenAds, RVInters, Configs)
