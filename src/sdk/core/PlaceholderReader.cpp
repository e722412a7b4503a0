/*
 * Keeps one placement document in force and answers lookups from it. Local and remote texts both
 * go through ParseDocument and then SetDocument, which clamps the network codes, swaps in the new
 * root and has TraverseRoot derive the flags. A remote text that fails to parse falls back to
 * getfromFile. Lookups hand out pointers into the shared root and, for a child user, rewrite its
 * network codes on the way, so a lookup can change what later ones see.
 */
#include "sdk/core/PlaceholderReader.h"

#include <string>
#include <utility>

#include "engine/core/ResetHooks.h"
#include "engine/log/Debug.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/Resources.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/Yieldra.h"

namespace {

constexpr std::string_view kPlace = "PlaceholderReader";

// A function-local static is built on first use, so the slot does not depend on the initialisation
// order of other static objects.
std::unique_ptr<PlaceholderReader>& InstanceSlot() {
    static std::unique_ptr<PlaceholderReader> instance;
    return instance;
}

bool UsesNetwork(const AdType& entry, int network) {
    return entry.Network == network;
}

}  // namespace

PlaceholderReader& PlaceholderReader::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<PlaceholderReader>();
    return *slot;
}

// References obtained from Instance() dangle after this. Handles from getPlceHolderObj stay valid,
// since they share ownership of the root.
void PlaceholderReader::ResetInstance() {
    InstanceSlot().reset();
}

// A fresh reader for every test world (engine/core/ResetHooks.h).
const engine::ResetHooks::Registrar kResetHook("PlaceholderReader", &PlaceholderReader::ResetInstance);

void PlaceholderReader::log(std::string_view message) {
    engine::Debug::Write(engine::LogLevel::Debug, SdkLog::Format(kPlace, message));
}

// Without an SDK object the user does not count as a child.
bool PlaceholderReader::UserIsChild() {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr && sdk->UserTypeChild;
}

// The size is checked before any parsing. Parsing writes into a fresh local root, so a text that
// fails halfway leaves the document in force untouched. `error` may be null.
std::optional<Root> PlaceholderReader::ParseDocument(std::string_view text, std::string* error,
                                                     std::string_view context) {
    if (text.size() > kMaxDocumentBytes) {
        if (error != nullptr) {
            *error = "the document is " + std::to_string(text.size()) + " bytes, more than the " +
                     std::to_string(kMaxDocumentBytes) + " accepted";
        }
        return std::nullopt;
    }
    Root root;
    std::string reason;
    if (!engine::JsonUtility::FromJsonOverwrite(text, root, &reason, context)) {
        if (error != nullptr) *error = std::move(reason);
        return std::nullopt;
    }
    return root;
}

// Changes the root in place. For example, an Inter entry with Network 7 is logged and becomes 0,
// while 0, 1 and 2 pass unchanged.
void PlaceholderReader::ClampNetworks(Root& root, std::string_view context) {
    for (std::size_t i = 0; i < Root::kMemberCount; ++i) {
        Placeholder& p = root.MemberAt(i);
        const std::pair<const char*, AdType*> formats[] = {{"Inter", &p.Inter},
                                                           {"RV", &p.RV},
                                                           {"SimpleBanner", &p.SimpleBanner},
                                                           {"MedRect", &p.MedRect},
                                                           {"DoubleBanners", &p.DoubleBanners},
                                                           {"OpenAd", &p.OpenAd},
                                                           {"RVInter", &p.RVInter},
                                                           {"Config", &p.Config}};
        for (const auto& [format, entry] : formats) {
            if (entry->Network == 0 || entry->Network == kNetworkMax || entry->Network == kNetworkAdmob)
                continue;
            SdkLog::LogWarning(kPlace, std::string(context) + ": " + std::string(Root::MemberNames()[i]) +
                                           "." + format + ".Network of " + std::to_string(entry->Network) +
                                           " is not a network (1 MAX, 2 AdMob); using 0 (none).");
            entry->Network = 0;
        }
    }
}

// Clamping comes first so that the flags are derived from valid codes only. A new root is
// allocated instead of overwriting the old one, because handles already given out still point into
// that. The flags are recomputed from the document, so an earlier OverRideToAdmob does not survive
// this call.
void PlaceholderReader::SetDocument(Root root, std::string_view context) {
    ClampNetworks(root, context);
    _root = std::make_shared<Root>(std::move(root));
    TraverseRoot(_root.get());
}

bool PlaceholderReader::getfromFile() {
    std::optional<std::string> text = engine::Resources::LoadText(jsonFileName);
    std::optional<Root> root;
    if (!text) {
        SdkLog::LogWarning(kPlace, "Local Placeholder Json \"" + jsonFileName + "\" not Found.");
    } else {
        std::string error;
        root = ParseDocument(*text, &error, jsonFileName);
        if (!root) SdkLog::LogWarning(kPlace, "Unable to Read Local Placeholder Json: " + error);
    }
    // A missing resource and an unreadable one both arrive here with an empty root. If a document
    // is already in force, it stays and its settings are not applied again.
    if (!root) {
        if (_root) {
            SdkLog::LogWarning(kPlace, "Keeping the Placeholder Json already in use.");
            return false;
        }
        // Without any document every lookup would answer none; a document of defaults keeps the SDK
        // configured (all formats off, no network) and its settings at their defaults.
        SdkLog::LogWarning(kPlace, "Using default Placeholder values: every format is off.");
        root.emplace();
        SetDocument(std::move(*root), jsonFileName);
        ApplyLocalSettings();
        return false;
    }
    SetDocument(std::move(*root), jsonFileName);
    ApplyLocalSettings();
    log("Local Placeholder Json Read Successfully.");
    return true;
}

void PlaceholderReader::ApplyLocalSettings() {
    if (_root) SdkSettings::Apply(*_root, SdkSettings::Source::LocalDocument);
}

bool PlaceholderReader::setRemoteJson(std::string_view text) {
    // A text of 49 bytes is refused here, one of 50 goes on to the parser. Neither length check
    // falls back to the local document; only a parse failure does.
    if (text.size() < kMinRemoteLength) {
        SdkLog::LogWarning(kPlace, "Failed to Read Placeholder Json from Remote");
        return false;
    }
    if (text.size() > kMaxDocumentBytes) {
        SdkLog::LogWarning(kPlace, "Remote Placeholder Json is " + std::to_string(text.size()) +
                                       " bytes, more than the " + std::to_string(kMaxDocumentBytes) +
                                       " accepted. Keeping the current one.");
        return false;
    }
    std::string error;
    std::optional<Root> root = ParseDocument(text, &error, "AdsConfig(remote)");
    if (!root) {
        SdkLog::LogWarning(kPlace, "Unable to Read Remote Json for Placeholders. Trying Local Now.");
        // The result is still false when the local read succeeds, because it reports on the remote
        // text. A successful local read replaces whatever document was current, including an
        // earlier remote one.
        getfromFile();
        return false;
    }
    SetDocument(std::move(*root), "AdsConfig(remote)");
    SdkLog::Log(kPlace, "Placeholder Json Read from Remote Successfully");
    return true;
}

void PlaceholderReader::TraverseRoot(const Root* root) {
    if (root == nullptr) {
        log("Root is null");
        return;
    }
    // Cleared first because the loop only ever sets flags; otherwise those of the previous
    // document would linger.
    isMaxEnabled = isAdmobEnabled = false;
    areInterMax = areInterAdmob = false;
    areRewardedMax = areRewardedAdmob = false;
    areBannerMax = areBannerAdmob = false;

    // This one switch in the Configs entry applies to the interstitial and rewarded entries of
    // every placement.
    const bool failOver = root->Configs.Config.ShowAdmobOnMaxFailOver;
    for (std::size_t i = 0; i < Root::kMemberCount; ++i) {
        const Placeholder& p = root->MemberAt(i);
        // RVInter is left out here and included in the AdMob list below, so a rewarded
        // interstitial set to MAX does not turn MAX on. Neither list looks at Enabled.
        for (const AdType* entry :
             {&p.OpenAd, &p.Inter, &p.RV, &p.SimpleBanner, &p.MedRect, &p.DoubleBanners}) {
            if (UsesNetwork(*entry, kNetworkMax)) isMaxEnabled = true;
        }
        for (const AdType* entry :
             {&p.OpenAd, &p.RVInter, &p.Inter, &p.RV, &p.SimpleBanner, &p.MedRect, &p.DoubleBanners}) {
            if (UsesNetwork(*entry, kNetworkAdmob)) isAdmobEnabled = true;
        }
        // Interstitials count whether or not the entry is enabled: a placement may be switched on remotely.
        if (p.Inter.Network == kNetworkAdmob) {
            areInterAdmob = true;
        } else if (p.Inter.Network == kNetworkMax) {
            areInterMax = true;
            // With fail-over on, an Inter entry on network 1 sets areInterMax, areInterAdmob and
            // isAdmobEnabled, so both networks are marked for use.
            if (failOver) isAdmobEnabled = areInterAdmob = true;
        }
        // Rewarded entries count only when enabled. A disabled RV entry on MAX still sets
        // isMaxEnabled above, but not areRewardedMax.
        if (p.RV.Enabled) {
            if (p.RV.Network == kNetworkAdmob) {
                areRewardedAdmob = true;
            } else if (p.RV.Network == kNetworkMax) {
                areRewardedMax = true;
                if (failOver) isAdmobEnabled = areRewardedAdmob = true;
            }
        }
        const bool bannerMax = UsesNetwork(p.SimpleBanner, kNetworkMax) ||
                               UsesNetwork(p.MedRect, kNetworkMax) ||
                               UsesNetwork(p.DoubleBanners, kNetworkMax);
        const bool bannerAdmob = UsesNetwork(p.SimpleBanner, kNetworkAdmob) ||
                                 UsesNetwork(p.MedRect, kNetworkAdmob) ||
                                 UsesNetwork(p.DoubleBanners, kNetworkAdmob);
        // MAX wins within one placement: SimpleBanner on 1 and MedRect on 2 set only areBannerMax
        // here, though isAdmobEnabled is already set above. Another placement with AdMob banners
        // alone can still set areBannerAdmob. Fail-over plays no part for banners.
        if (bannerMax) {
            areBannerMax = true;
        } else if (bannerAdmob) {
            areBannerAdmob = true;
        }
    }
}

// Changes the flags only; the network codes in the document are rewritten entry by entry when a
// lookup runs for a child user. The effect lasts until TraverseRoot next runs with a root.
void PlaceholderReader::OverRideToAdmob() {
    isMaxEnabled = false;
    isAdmobEnabled = true;
    areRewardedAdmob = true;
    areRewardedMax = false;
    areInterAdmob = true;
    areInterMax = false;
    areBannerAdmob = true;
    areBannerMax = false;
    SdkLog::LogWarning(kPlace, "OverRideToAdmob as User is Child.");
}

std::shared_ptr<Placeholder> PlaceholderReader::getPlceHolderObj(Placeholders placement) {
    if (!_root) return nullptr;
    std::optional<std::string_view> name = PlaceholderName(placement);
    Placeholder* member = name ? _root->Member(*name) : nullptr;
    // Covers both a value without a name and a name that has no member in the root. The
    // two-argument shared_ptr points at the entry but owns the whole root, so the entry cannot
    // outlive its document.
    if (member == nullptr) return std::shared_ptr<Placeholder>(_root, &_root->Default);
    // Only the interstitial and rewarded codes are forced here, whatever they were, including 0.
    // Enabled is left alone, so a format that is off stays off.
    if (UserIsChild()) {
        member->Inter.Network = kNetworkAdmob;
        member->RV.Network = kNetworkAdmob;
    }
    return std::shared_ptr<Placeholder>(_root, member);
}

std::shared_ptr<Placeholder> PlaceholderReader::getPlceHolderObj(std::string_view name) {
    if (!_root) return nullptr;
    const bool child = UserIsChild();
    Placeholder* entry = nullptr;
    // The three banner names share one entry, so a child lookup by any of them forces all three
    // formats in it.
    if (name == SimpleBannerPlaceHolder || name == MrectPlaceHolder || name == DoubleBannerPlaceholder) {
        entry = &_root->BannerAds;
        if (child) {
            entry->SimpleBanner.Network = kNetworkAdmob;
            entry->MedRect.Network = kNetworkAdmob;
            entry->DoubleBanners.Network = kNetworkAdmob;
        }
    } else if (name == OpenAdPlaceHolder) {
        entry = &_root->OpenAds;
        if (child) entry->OpenAd.Network = kNetworkAdmob;
    } else if (name == RVInterPlaceholder) {
        entry = &_root->RVInters;
        if (child) entry->RVInter.Network = kNetworkAdmob;
    } else if (name == ConfigName) {
        // The settings entry is returned as it stands, for child users too.
        entry = &_root->Configs;
    } else {
        return nullptr;
    }
    return std::shared_ptr<Placeholder>(_root, entry);
}
