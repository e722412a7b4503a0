/*
 * Pairs a table of member pointers with a table of names, so a placement can be reached by
 * position or by its document name. Both tables must list the members in the same order, because a
 * name's position is used as the pointer's index.
 */
#include "sdk/core/Root.h"

namespace {

constexpr std::array<Placeholder Root::*, Root::kMemberCount> kMembers = {
    &Root::Default,     &Root::Menu,      &Root::Selection, &Root::Selection1, &Root::LevelComplete,
    &Root::LevelFailed, &Root::GamePlay,  &Root::GamePlay1, &Root::AdBreak,    &Root::Revive,
    &Root::Reward,      &Root::SkipLevel, &Root::Shop,      &Root::BannerAds,  &Root::OpenAds,
    &Root::RVInters,    &Root::Configs};

constexpr std::array<std::string_view, Root::kMemberCount> kNames = {
    "Default",  "Menu",      "Selection", "Selection1", "LevelComplete", "LevelFailed",
    "GamePlay", "GamePlay1", "AdBreak",   "Revive",     "Reward",        "SkipLevel",
    "Shop",     "BannerAds", "OpenAds",   "RVInters",   "Configs"};

}  // namespace

const std::array<std::string_view, Root::kMemberCount>& Root::MemberNames() {
    return kNames;
}

// at() throws std::out_of_range for an index of 17 or more.
Placeholder& Root::MemberAt(std::size_t index) {
    return this->*kMembers.at(index);
}
const Placeholder& Root::MemberAt(std::size_t index) const {
    return this->*kMembers.at(index);
}

// The comparison is exact and case-sensitive: "Menu" matches at index 1 and yields the address of
// Menu, while an unknown or empty name gives null.
Placeholder* Root::Member(std::string_view name) {
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        if (kNames[i] == name) return &MemberAt(i);
    }
    return nullptr;
}

const Placeholder* Root::Member(std::string_view name) const {
    return const_cast<Root*>(this)->Member(name);
}
