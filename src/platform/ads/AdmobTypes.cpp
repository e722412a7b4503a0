/*
 * Keeps the extras of an ad request as an ordered list searched by key, and turns response data
 * and enum values into text. The enum names go into the simulation's log entries, so changing one
 * changes the logged text.
 */
#include "platform/ads/AdmobTypes.h"

namespace platform {

// Replaces the value in place, so a key keeps its first position and stays unique. Adding npa=0,
// collapsible=top, npa=1 leaves npa=1, collapsible=top.
void AdmobAdRequest::AddExtra(std::string key, std::string value) {
    for (auto& extra : extras) {
        if (extra.first == key) {
            extra.second = std::move(value);
            return;
        }
    }
    extras.emplace_back(std::move(key), std::move(value));
}

// A key stored with an empty value reads the same as a missing key; search extras directly to tell
// them apart.
std::string AdmobAdRequest::Extra(const std::string& key) const {
    for (const auto& extra : extras) {
        if (extra.first == key) return extra.second;
    }
    return "";
}

std::string AdmobResponseInfo::ToString() const {
    return "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" +
           mediationAdapterClassName + "\" }";
}

// The switch has no default, so compilers can warn when a new enumerator lacks a case. The final
// return serves values cast from outside the enumeration, as in the overloads below.
const char* ToString(AdmobFullScreenFormat format) {
    switch (format) {
        case AdmobFullScreenFormat::Interstitial:
            return "interstitial";
        case AdmobFullScreenFormat::Rewarded:
            return "rewarded";
        case AdmobFullScreenFormat::RewardedInterstitial:
            return "rewardedInterstitial";
        case AdmobFullScreenFormat::AppOpen:
            return "appOpen";
    }
    return "unknown";
}

const char* ToString(AdmobAdPosition position) {
    switch (position) {
        case AdmobAdPosition::Top:
            return "top";
        case AdmobAdPosition::Bottom:
            return "bottom";
        case AdmobAdPosition::TopLeft:
            return "topLeft";
        case AdmobAdPosition::TopRight:
            return "topRight";
        case AdmobAdPosition::BottomLeft:
            return "bottomLeft";
        case AdmobAdPosition::BottomRight:
            return "bottomRight";
        case AdmobAdPosition::Center:
            return "center";
    }
    return "unknown";
}

// False and Unspecified stay distinct in the text, so the log shows whether the tag was set to
// false or left alone.
const char* ToString(AdmobTag tag) {
    switch (tag) {
        case AdmobTag::Unspecified:
            return "unspecified";
        case AdmobTag::False:
            return "false";
        case AdmobTag::True:
            return "true";
    }
    return "unknown";
}

const char* ToString(AdmobMaxAdContentRating rating) {
    switch (rating) {
        case AdmobMaxAdContentRating::Unspecified:
            return "unspecified";
        case AdmobMaxAdContentRating::G:
            return "G";
        case AdmobMaxAdContentRating::PG:
            return "PG";
        case AdmobMaxAdContentRating::T:
            return "T";
        case AdmobMaxAdContentRating::MA:
            return "MA";
    }
    return "unknown";
}

}  // namespace platform
