#pragma once
// PlaceholderReader holds the current placement document and answers the SDK's ad-configuration lookups:
// by placement (the Placeholders value of a game request) and by entry name (banners, app-open ads,
// rewarded interstitials, the SDK-wide settings). It also derives, once per document, which networks and
// formats are in use at all, so that the ad start-up knows what to initialise and preload.
//
// Sources: the local text resource "AdsConfig" shipped with the game (read on the splash scene's first
// frame) and a remote document handed over by the remote-configuration step. A document that cannot be read
// (missing, malformed, truncated, not an object, too deep, too large) never replaces a usable one and is
// logged; when even the local resource is unusable, a document of all defaults is put in force, so the SDK
// always has a configuration (every format off, no network).
//
// Lookups return a shared handle into the current document: it stays valid after the document is replaced
// (it then points into the old one). For a child user every lookup forces the AdMob network on the entries
// it returns, writing into the current document, so the override holds for every later reader of those
// entries until a new document replaces it.
//
// The SDK-wide settings of a document are put into the SDK's parts by SdkSettings (the local source here,
// the remote one by FirebaseManager), with the same ranges for both.
//
// Main thread only, like the rest of the SDK state.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/core/Placeholders.h"
#include "sdk/core/Root.h"

class PlaceholderReader {
public:
    // The process-wide reader, created on first use.
    static PlaceholderReader& Instance();
    // Drops the process-wide reader (tests, teardown): the next Instance() starts with no document.
    static void ResetInstance();

    // Largest document text accepted (bytes). A realistic document is a few kilobytes; the limit keeps a
    // hostile remote value from costing the game its memory.
    static constexpr std::size_t kMaxDocumentBytes = 4u << 20;
    // Remote texts shorter than this are refused without parsing.
    static constexpr std::size_t kMinRemoteLength = 50;

    const std::string jsonFileName = "AdsConfig";
    const std::string SimpleBannerPlaceHolder = "BannerAds";
    const std::string MrectPlaceHolder = "Mrect";
    const std::string DoubleBannerPlaceholder = "DoubleBanners";
    const std::string OpenAdPlaceHolder = "OpenAds";
    const std::string RVInterPlaceholder = "RVInters";
    const std::string ConfigName = "Configs";

    // Network flags of the current document (see TraverseRoot).
    bool isMaxEnabled = false;
    bool isAdmobEnabled = false;
    bool areInterMax = false;
    bool areInterAdmob = false;
    bool areRewardedMax = false;
    bool areRewardedAdmob = false;
    bool areBannerMax = false;
    bool areBannerAdmob = false;

    // Reads the local document and applies its SDK-wide settings to the SDK objects that exist. Returns
    // true when the local document was read; false when it was unusable (logged; a document that was
    // already current stays, otherwise the all-defaults document is put in force).
    bool getfromFile();

    // Replaces the document by a remote one. Too short or too long: a warning and nothing changes.
    // Unreadable: a warning and the local document is read again (getfromFile). Returns true when the
    // remote document became current.
    bool setRemoteJson(std::string_view text);

    // The placement's entry; a value outside the enumeration gives the "Default" entry without the child
    // override. None only while no document has been read.
    std::shared_ptr<Placeholder> getPlceHolderObj(Placeholders placement);
    // A fixed entry: "BannerAds", "Mrect" and "DoubleBanners" give the banner entry; "OpenAds", "RVInters",
    // "Configs" their entries; any other name gives none.
    std::shared_ptr<Placeholder> getPlceHolderObj(std::string_view name);

    // Derives the eight network flags from `root`; with no root logs "Root is null" and keeps them.
    void TraverseRoot(const Root* root);
    // Forces every network flag to AdMob (a child user).
    void OverRideToAdmob();

    // The reader's own diagnostic line, at the engine's debug level (not shown at the default level).
    void log(std::string_view message);

    bool hasDocument() const { return _root != nullptr; }
    std::shared_ptr<const Root> currentRoot() const { return _root; }

    // Parses a document without making it current. Empty when the text is not a usable document; the
    // reason is in *error. Wrong-typed members keep their defaults (each warned with its key path).
    static std::optional<Root> ParseDocument(std::string_view text, std::string* error = nullptr,
                                             std::string_view context = "AdsConfig");

    // A "Network" that is no network code (not 0, 1 or 2) becomes 0 (no network), with one warning naming
    // the entry; SetDocument applies it to every document it puts in force.
    static void ClampNetworks(Root& root, std::string_view context);

private:
    void SetDocument(Root root, std::string_view context);
    void ApplyLocalSettings();
    static bool UserIsChild();

    std::shared_ptr<Root> _root;
};
