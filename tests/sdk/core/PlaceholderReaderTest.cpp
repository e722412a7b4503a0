/*
 * Checks how the ads configuration gets from JSON text to the values the SDK uses. ParseDocument
 * turns text into a Root or refuses it, TraverseRoot derives the network flags from a Root, and
 * getPlceHolderObj hands out single entries, changed to Admob for a child user. The later fixtures
 * run the whole path through getfromFile and setRemoteJson, including the fall back from remote to
 * local to built-in defaults. Those two replace the reader's current document, so the order of
 * calls inside a test matters.
 */
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ScopedLogCapture.h"
#include "common/TestWorld.h"
#include "engine/storage/Resources.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/Yieldra.h"
#include "sdk/core/YieldraSettings.h"
#include "sdk/store/GooglePlayReviewManager.h"

namespace {

namespace fs = std::filesystem;
using ruzo::test::ScopedLogCapture;

// Gives an empty string when the file cannot be opened, so a missing file shows up as a parse
// failure in the test that uses it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ShippedDocument() {
    return ReadFile(fs::path(RUZO_SOURCE_DIR) / "assets/resources/AdsConfig.json");
}

// Pads a document with white space to exactly `length` characters.
std::string Padded(std::string text, std::size_t length) {
    // The check keeps the unsigned subtraction from wrapping; text already at or over the length
    // comes back unchanged. White space after the closing brace is legal JSON, so padding changes
    // the length and not the meaning.
    if (text.size() < length) text.append(length - text.size(), ' ');
    return text;
}

// One row of the parse table. The text is a function so that file reads and documents of several
// megabytes happen when the case runs, not while static objects are set up.
struct DocumentCase {
    const char* name;
    std::function<std::string()> text;
    bool usable;
    std::function<void(const Root&)> check;
};

class DocumentTable : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentTable, ParsesOrRefusesWithoutCrashing) {
    const DocumentCase& c = GetParam();
    ScopedLogCapture log;
    std::string error;
    std::optional<Root> root = PlaceholderReader::ParseDocument(c.text(), &error);
    // Passing the parser's message along makes a wrongly refused document explain itself in the
    // test output.
    ASSERT_EQ(root.has_value(), c.usable) << error;
    if (!root) {
        // A refusal must come with a reason, since callers have nothing else to report.
        EXPECT_FALSE(error.empty());
        return;
    }
    // Rows without a check hold an empty std::function, and calling one would throw.
    if (c.check) c.check(*root);
}

const DocumentCase kDocuments[] = {
    {"Shipped", ShippedDocument, true,
     [](const Root& r) {
         // Every placement the game requests is configured, and the document reads without a single warning.
         EXPECT_TRUE(r.GamePlay.Inter.Enabled);
         EXPECT_TRUE(r.GamePlay.RV.Enabled);
         EXPECT_TRUE(r.Revive.RV.Enabled);
         EXPECT_TRUE(r.BannerAds.SimpleBanner.Enabled);
         // Compares against a default entry, so it proves the Configs block was read without
         // pinning its values, which may be tuned freely.
         EXPECT_NE(r.Configs.Config, AdType{});
     }},
    {"EmptyObject", [] { return std::string("{}"); }, true, [](const Root& r) { EXPECT_EQ(r, Root{}); }},
    {"MissingMembers",
     [] {
         return std::string(
             R"({"Configs":{"Config":{"SDK_adTimerInter":45}},"Menu":{"RV":{"Enabled":true}}})");
     },
     true,
     [](const Root& r) {
         EXPECT_EQ(r.Configs.Config.SDK_adTimerInter, 45);
         EXPECT_EQ(r.Configs.Config.SDKmaxWaitToShowOpenAd, 7);  // untouched default
         EXPECT_TRUE(r.Menu.RV.Enabled);
         // A member that is present but incomplete fills the gaps from defaults: Menu.RV is
         // enabled yet still has network 0.
         EXPECT_EQ(r.Menu.RV.Network, 0);
         EXPECT_EQ(r.GamePlay, Placeholder{});
     }},
    {"WrongTypesKeepDefaults",
     [] {
         // One bad member must not spoil its neighbours. The numbers are picked for their edges:
         // 1.5 is not whole, 1e20 is far beyond an int, and -2147483649 is one below the smallest
         // 32-bit int.
         return std::string(
             R"({"GamePlay":{"Inter":{"Enabled":"yes","Network":1.5,"StartFromSession":3,"FFactor":"x"}},)"
             R"("Menu":7,"Revive":{"RV":[1,2]},"Default":{"Inter":{"Network":1e20,"SDKAdBreakTimer":-2147483649}}})");
     },
     true,
     [](const Root& r) {
         EXPECT_FALSE(r.GamePlay.Inter.Enabled);
         // 1.5 is refused and not rounded or cut to 1, which would have been a real network code.
         EXPECT_EQ(r.GamePlay.Inter.Network, 0);
         // The valid sibling between two bad members is still read.
         EXPECT_EQ(r.GamePlay.Inter.StartFromSession, 3);
         EXPECT_EQ(r.GamePlay.Inter.FFactor, 1.0);
         // A number where an object belongs leaves the whole entry at its defaults.
         EXPECT_EQ(r.Menu, Placeholder{});
         EXPECT_EQ(r.Revive.RV, AdType{});
         EXPECT_EQ(r.Default.Inter.Network, 0);
         // The out-of-range number neither wraps nor clamps; the member keeps its default of 90.
         EXPECT_EQ(r.Default.Inter.SDKAdBreakTimer, 90);
     }},
    {"Malformed", [] { return std::string(R"({"Default": {"Inter": {"Enabled": tru})"); }, false, nullptr},
    {"Truncated",
     [] {
         // Half of the real document leaves its outer object open, as an interrupted download
         // would.
         std::string t = ShippedDocument();
         return t.substr(0, t.size() / 2);
     },
     false, nullptr},
    {"NotAnObject", [] { return std::string("[{\"Default\":{}}]"); }, false, nullptr},
    {"Null", [] { return std::string("null"); }, false, nullptr},
    {"Empty", [] { return std::string(); }, false, nullptr},
    {"DeepNesting", [] { return std::string(100000, '[') + std::string(100000, ']'); }, false, nullptr},
    {"DeepObjectNesting",
     [] {
         // Builds well-formed JSON, so only the depth can get it refused. At six characters a
         // level it is about 300,000 characters, far less than the three megabytes accepted in the
         // next case.
         std::string t;
         for (int i = 0; i < 50000; ++i) t += "{\"a\":";
         t += "1";
         t += std::string(50000, '}');
         return t;
     },
     false, nullptr},
    {"MegabytesInsideTheLimit",
     [] {
         // Three MiB is accepted and five MiB is refused, so the size limit lies between them. The
         // real member comes after the huge unknown one to show that reading goes on past it.
         return std::string(R"({"Unknown":")") + std::string(3u << 20, 'x') +
                R"(","Menu":{"Inter":{"Network":2}}})";
     },
     true, [](const Root& r) { EXPECT_EQ(r.Menu.Inter.Network, 2); }},
    {"MegabytesOverTheLimit",
     [] { return std::string(R"({"Unknown":")") + std::string(5u << 20, 'x') + R"("})"; }, false, nullptr},
};

// The row name becomes part of the test name, so it must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Documents, DocumentTable, ::testing::ValuesIn(kDocuments),
                         [](const auto& p) { return std::string(p.param.name); });

// A wrong type does not fail the parse, it only keeps a default, so a slip in the shipped file
// would go unnoticed without this look at the log.
TEST(PlaceholderDocument, ShippedDocumentHasNoWrongTypes) {
    ScopedLogCapture log;
    ASSERT_TRUE(PlaceholderReader::ParseDocument(ShippedDocument()).has_value());
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 0u);
}

TEST(PlaceholderDocument, WrongTypeIsLoggedWithItsKeyPath) {
    ScopedLogCapture log;
    ASSERT_TRUE(PlaceholderReader::ParseDocument(R"({"GamePlay":{"Inter":{"Network":"max"}}})").has_value());
    // The full dotted path matters because names such as Network occur in many entries.
    EXPECT_TRUE(log->Contains("GamePlay.Inter.Network"));
}

// Every file of the public JSON parsing corpus: nothing crashes, nothing malformed is taken.
TEST(PlaceholderDocument, JsonTestSuiteCorpus) {
    const fs::path dir = fs::path(RUZO_SHARED_DIR) / "data/JSONTestSuite/test_parsing";
    // The corpus lives outside the source tree's own assets, so a machine without it skips the
    // test and does not fail it.
    if (!fs::is_directory(dir)) GTEST_SKIP() << "JSON corpus not found at " << dir;
    ScopedLogCapture log;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const std::string text = ReadFile(entry.path());
        std::optional<Root> root = PlaceholderReader::ParseDocument(text);
        YieldraSettings settings;
        // The settings parser is fed the same text, so both readers of outside JSON are held to
        // the same rule.
        const bool settingsRead = YieldraSettings::Parse(text, settings);
        // In this corpus the prefix n_ marks text a parser must reject. Other files are only run
        // for crashes, because valid JSON may still be refused here, for example when its top
        // level is not an object.
        if (name.rfind("n_", 0) == 0) {
            EXPECT_FALSE(root.has_value()) << name;
            EXPECT_FALSE(settingsRead) << name;
        }
        ++files;
    }
    // Keeps an empty or half-copied corpus directory from passing without testing much.
    EXPECT_GT(files, 100);
}

// ---------------------------------------------------------------- network flags

struct Flags {
    // The order here is the order of the braces in the flag table and in FlagsOf. All members are
    // bool, so moving one without changing those places would compile and compare the wrong flags.
    bool isMax, isAdmob, interMax, interAdmob, rvMax, rvAdmob, bannerMax, bannerAdmob;
    bool operator==(const Flags&) const = default;
};

Flags FlagsOf(const PlaceholderReader& r) {
    return {r.isMaxEnabled,   r.isAdmobEnabled,   r.areInterMax,  r.areInterAdmob,
            r.areRewardedMax, r.areRewardedAdmob, r.areBannerMax, r.areBannerAdmob};
}

// Lets GoogleTest print a readable mismatch. The InterMaxWithFailOver row, for instance, prints as
// max=1 admob=1 inter=11 rv=00 banner=00, with the Max digit first in each pair.
std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "max=" << f.isMax << " admob=" << f.isAdmob << " inter=" << f.interMax << f.interAdmob
               << " rv=" << f.rvMax << f.rvAdmob << " banner=" << f.bannerMax << f.bannerAdmob;
}

struct FlagCase {
    const char* name;
    const char* document;
    Flags expected;
};

class FlagTable : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagTable, DerivedFromTheDocument) {
    ScopedLogCapture log;
    std::optional<Root> root = PlaceholderReader::ParseDocument(GetParam().document);
    ASSERT_TRUE(root.has_value());
    PlaceholderReader reader;
    reader.isMaxEnabled = reader.areBannerAdmob = true;  // stale flags of an earlier document are cleared
    // The reader gets a plain pointer, so root has to stay alive while the flags are derived.
    reader.TraverseRoot(&*root);
    EXPECT_EQ(FlagsOf(reader), GetParam().expected);
}

// Network 1 is Max and 2 is Admob. Interstitials count even when disabled, while a disabled
// rewarded entry sets only the general network flag. ShowAdmobOnMaxFailOver adds the Admob flags
// next to the Max ones. Banners get a single flag: with SimpleBanner on 2 and MedRect on 1, both
// general flags are set but only areBannerMax among the banner ones. Flags add up across
// placements, so Default on 2 and Shop on 1 leave both interstitial flags set.
const FlagCase kFlagCases[] = {
    {"OnlyConfigs", R"({"Configs":{"Config":{"SDK_adTimerInter":10}}})", {}},
    {"InterMaxWithFailOver",
     R"({"GamePlay":{"Inter":{"Network":1}},"Configs":{"Config":{"ShowAdmobOnMaxFailOver":true}}})",
     {true, true, true, true, false, false, false, false}},
    {"InterMaxWithoutFailOver",
     R"({"GamePlay":{"Inter":{"Network":1,"Enabled":false}}})",
     {true, false, true, false, false, false, false, false}},
    {"DisabledRewardedCountsOnlyAsNetwork",
     R"({"Menu":{"RV":{"Network":1,"Enabled":false}}})",
     {true, false, false, false, false, false, false, false}},
    {"RewardedMaxWithFailOver",
     R"({"Menu":{"RV":{"Network":1,"Enabled":true}},"Configs":{"Config":{"ShowAdmobOnMaxFailOver":true}}})",
     {true, true, false, false, true, true, false, false}},
    {"RewardedAdmob",
     R"({"Revive":{"RV":{"Network":2,"Enabled":true}}})",
     {false, true, false, false, false, true, false, false}},
    {"BannersPreferMax",
     R"({"BannerAds":{"SimpleBanner":{"Network":2},"MedRect":{"Network":1}}})",
     {true, true, false, false, false, false, true, false}},
    {"BannersAdmob",
     R"({"BannerAds":{"DoubleBanners":{"Network":2}}})",
     {false, true, false, false, false, false, false, true}},
    {"UnknownNetworkCodes", R"({"GamePlay":{"Inter":{"Network":3},"RV":{"Network":0,"Enabled":true}}})", {}},
    {"LaterPlacementNeverClears",
     R"({"Default":{"Inter":{"Network":2}},"Shop":{"Inter":{"Network":1}}})",
     {true, true, true, true, false, false, false, false}},
    {"RewardedInterAndOpenAdCountForAdmobOnly",
     R"({"RVInters":{"RVInter":{"Network":2}},"OpenAds":{"OpenAd":{"Network":1}}})",
     {true, true, false, false, false, false, false, false}},
};

INSTANTIATE_TEST_SUITE_P(Documents, FlagTable, ::testing::ValuesIn(kFlagCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PlaceholderFlags, ChildOverrideForcesAdmob) {
    ScopedLogCapture log;
    PlaceholderReader reader;
    // Only Max flags are set beforehand, so the result shows both halves of the override: each Max
    // flag is cleared and each Admob flag is set, without a document being loaded.
    reader.isMaxEnabled = reader.areInterMax = reader.areRewardedMax = reader.areBannerMax = true;
    reader.OverRideToAdmob();
    EXPECT_EQ(FlagsOf(reader), (Flags{false, true, false, true, false, true, false, true}));
    EXPECT_EQ(log->Count("OverRideToAdmob as User is Child.", engine::LogLevel::Warning), 1u);
}

// ---------------------------------------------------------------- lookups and the child override

class PlaceholderLookup : public ::testing::Test {
protected:
    // Pads to 60 because setRemoteJson refuses text under 50 characters. A failed ASSERT here
    // leaves only this helper, and the test body goes on.
    void Load(const std::string& text) { ASSERT_TRUE(reader.setRemoteJson(Padded(text, 60))); }
    // The fixture has no SDK object until this is called, so tests that skip it see lookups
    // without the child override.
    void MakeChild() {
        Yieldra* sdk = world.Create("Yieldra")->AddComponent<Yieldra>();
        sdk->UserTypeChild = true;
    }
    ruzo::test::TestWorld world;
    PlaceholderReader reader;
};

TEST_F(PlaceholderLookup, NothingBeforeADocument) {
    EXPECT_EQ(reader.getPlceHolderObj(Placeholders::GamePlay), nullptr);
    EXPECT_EQ(reader.getPlceHolderObj("Configs"), nullptr);
}

TEST_F(PlaceholderLookup, ByPlacementAndByName) {
    Load(
        R"({"GamePlay":{"Name":"GP","Inter":{"Network":1}},"Default":{"Name":"D"},)"
        R"("BannerAds":{"Name":"B"},"OpenAds":{"Name":"O"},"RVInters":{"Name":"R"},"Configs":{"Name":"C"}})");
    EXPECT_EQ(reader.getPlceHolderObj(Placeholders::GamePlay)->Name, "GP");
    // Numbers on either side of the enumeration fall back to the Default entry, not to null.
    EXPECT_EQ(reader.getPlceHolderObj(static_cast<Placeholders>(99))->Name, "D");
    EXPECT_EQ(reader.getPlceHolderObj(static_cast<Placeholders>(-1))->Name, "D");
    // Three names lead to the one BannerAds entry, since the banner formats are members of it.
    const std::array<std::pair<const char*, const char*>, 6> names = {{{"BannerAds", "B"},
                                                                       {"Mrect", "B"},
                                                                       {"DoubleBanners", "B"},
                                                                       {"OpenAds", "O"},
                                                                       {"RVInters", "R"},
                                                                       {"Configs", "C"}}};
    for (const auto& [name, expected] : names) {
        ASSERT_NE(reader.getPlceHolderObj(name), nullptr) << name;
        EXPECT_EQ(reader.getPlceHolderObj(name)->Name, expected) << name;
    }
    EXPECT_EQ(reader.getPlceHolderObj("GamePlay"), nullptr);  // placements are looked up by value, not name
    // Names are matched with case, and an unknown name gives null, unlike an unknown placement
    // value.
    EXPECT_EQ(reader.getPlceHolderObj("configs"), nullptr);
}

TEST_F(PlaceholderLookup, ChildUserGetsAdmobOnTheEntriesLookedUp) {
    Load(
        R"({"GamePlay":{"Inter":{"Network":1},"RV":{"Network":1}},"GamePlay1":{"Inter":{"Network":1},"RV":{"Network":1}},)"
        R"("BannerAds":{"SimpleBanner":{"Network":1},"MedRect":{"Network":1},"DoubleBanners":{"Network":1}},)"
        R"("OpenAds":{"OpenAd":{"Network":1}},"Configs":{"Config":{"Network":1}},"Default":{"Inter":{"Network":1}}})");
    // Called after the document is loaded, which shows that the override is applied at lookup and
    // not while parsing.
    MakeChild();
    auto gamePlay1 = reader.getPlceHolderObj(Placeholders::GamePlay1);
    EXPECT_EQ(gamePlay1->Inter.Network, 2);
    EXPECT_EQ(gamePlay1->RV.Network, 2);
    // Only the entry asked for changes; the override stays in the document for later readers.
    EXPECT_EQ(reader.currentRoot()->GamePlay.Inter.Network, 1);
    EXPECT_EQ(reader.currentRoot()->GamePlay1.Inter.Network, 2);
    // Asking by one banner name changes all three formats, because the lookup returns the entry
    // they share.
    auto banners = reader.getPlceHolderObj("Mrect");
    EXPECT_EQ(banners->SimpleBanner.Network, 2);
    EXPECT_EQ(banners->MedRect.Network, 2);
    EXPECT_EQ(banners->DoubleBanners.Network, 2);
    EXPECT_EQ(reader.getPlceHolderObj("OpenAds")->OpenAd.Network, 2);
    // Configs is exempt: its network stays 1 even for a child.
    EXPECT_EQ(reader.getPlceHolderObj("Configs")->Config.Network, 1);
    // A value outside the enumeration gives Default without the override.
    EXPECT_EQ(reader.getPlceHolderObj(static_cast<Placeholders>(40))->Inter.Network, 1);
}

TEST_F(PlaceholderLookup, HandleOutlivesTheDocumentItCameFrom) {
    Load(R"({"Menu":{"Name":"old"}})");
    std::shared_ptr<Placeholder> old = reader.getPlceHolderObj(Placeholders::Menu);
    // Loading must put a new document in place and not write into the old one, or the entry held
    // above would change under its holder.
    Load(R"({"Menu":{"Name":"new"}})");
    EXPECT_EQ(old->Name, "old");
    EXPECT_EQ(reader.getPlceHolderObj(Placeholders::Menu)->Name, "new");
}

// ---------------------------------------------------------------- local and remote documents

class PlaceholderSources : public ::testing::Test {
protected:
    PlaceholderSources() {
        // The test name in the path gives each test its own directory, so tests run side by side
        // do not overwrite each other's AdsConfig.json.
        dir = fs::temp_directory_path() /
              ("ruzo-adsconfig-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // From here getfromFile finds what WriteLocal wrote and not the shipped asset.
        engine::Resources::SetRoot(dir);
        sdk = world.Create("Yieldra")->AddComponent<Yieldra>();
    }
    ~PlaceholderSources() override {
        engine::Resources::SetRoot({});
        // The error_code form of remove_all reports failure without throwing; an exception leaving
        // a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void WriteLocal(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reader opens it. Writing again replaces the earlier content.
        std::ofstream(dir / "AdsConfig.json", std::ios::binary) << text;
    }

    ruzo::test::TestWorld world;
    fs::path dir;
    // Created through the world, so the fixture only borrows it.
    Yieldra* sdk = nullptr;
    PlaceholderReader reader;
};

TEST_F(PlaceholderSources, LocalDocumentAppliesItsSettings) {
    WriteLocal(R"({"Configs":{"Config":{"SDK_adTimerInter":12,"SDKmaxWaitToShowOpenAd":4,"SDKTestMode":true,)"
               R"("DisableSDKOnLowMemory":true,"SDKAdBreakTimer":33}}})");
    // Reading the file also pushes its values into the live SDK object and FirebaseManager, so
    // both must be reachable by now.
    EXPECT_TRUE(reader.getfromFile());
    EXPECT_EQ(sdk->adTimerInter, 12);
    EXPECT_EQ(sdk->maxWaitToShowOpenAd, 4.0f);
    EXPECT_TRUE(sdk->isTestModeEnabled);
    EXPECT_EQ(sdk->AdBreakTimer, 33);
    EXPECT_TRUE(FirebaseManager::Instance().DisableSDKOnLowMemory);
}

TEST_F(PlaceholderSources, LocalSettingsFollowTheSameRangesAsRemoteOnes) {
    // The dialog type is stored on this component and not on the SDK object, so it must exist
    // before the document is read.
    auto* review = world.Create("Review")->AddComponent<GooglePlayReviewManager>();
    WriteLocal(R"({"Configs":{"Config":{"SDK_adTimerInter":-4,"SDKmaxWaitToShowOpenAd":900,)"
               R"("SDKAdBreakTimer":0,"UserReviewLevelNo":-2147483648,"ReviewDialogType":999}}})");
    // Out-of-range numbers are moved to the nearest bound and the document still counts as read:
    // -4 rises to the minimum interval, 900 drops to the longest wait, and 999 becomes dialog type
    // 2.
    EXPECT_TRUE(reader.getfromFile());
    EXPECT_EQ(sdk->adTimerInter, SdkSettings::kMinAdTimerInter);
    EXPECT_EQ(sdk->maxWaitToShowOpenAd, static_cast<float>(SdkSettings::kMaxOpenAdWait));
    EXPECT_EQ(sdk->AdBreakTimer, SdkSettings::kMinAdBreakTimer);
    EXPECT_EQ(sdk->UserReviewLevelNo, SdkSettings::kMinReviewLevel);
    EXPECT_EQ(review->ReviewDialogType, 2);
    // One warning per value, from the local document's calling place.
    EXPECT_EQ(world.log().Count("Yieldra: PlaceholderReader : ", engine::LogLevel::Warning), 5u);
    EXPECT_EQ(world.log().Count("is out of range", engine::LogLevel::Warning), 5u);
}

TEST_F(PlaceholderSources, NetworkNumbersOutsideTheCodesMeanNoNetwork) {
    struct Case {
        int network;
        int expected;
        bool warned;
    };
    const Case cases[] = {{0, 0, false}, {1, 1, false},  {2, 2, false},
                          {-1, 0, true}, {999, 0, true}, {-2147483647, 0, true}};
    for (const Case& c : cases) {
        // The counts below are exact, so warnings from the previous number must go first.
        world.log().Clear();
        const std::string n = std::to_string(c.network);
        // The same number goes into two entries, which is why a bad one gives two warnings but
        // only one naming GamePlay.RV.
        ASSERT_TRUE(reader.setRemoteJson(Padded(R"({"GamePlay":{"RV":{"Enabled":true,"Network":)" + n +
                                                    R"(}},"OpenAds":{"OpenAd":{"Network":)" + n + "}}}",
                                                60)));
        EXPECT_EQ(reader.getPlceHolderObj(Placeholders::GamePlay)->RV.Network, c.expected) << c.network;
        EXPECT_EQ(reader.getPlceHolderObj("OpenAds")->OpenAd.Network, c.expected) << c.network;
        EXPECT_EQ(world.log().Count("is not a network", engine::LogLevel::Warning), c.warned ? 2u : 0u)
            << c.network;
        EXPECT_EQ(world.log().Count("GamePlay.RV.Network of " + n), c.warned ? 1u : 0u);
        // The derived flags see no network either.
        EXPECT_EQ(reader.areRewardedMax || reader.areRewardedAdmob, !c.warned && c.network != 0);
    }
}

TEST_F(PlaceholderSources, UnusableLocalDocumentLeavesDefaultsInForce) {
    for (const std::string& text : {std::string("{\"Configs\": {"), std::string("[]"), std::string()}) {
        // A new reader for each text, so a document left from the previous round cannot hide a
        // failure.
        PlaceholderReader fresh;
        WriteLocal(text);
        world.log().Clear();
        EXPECT_FALSE(fresh.getfromFile());
        // False means the file was not usable, not that the reader is empty: built-in defaults are
        // installed, and lookups return entries.
        ASSERT_TRUE(fresh.hasDocument());
        EXPECT_EQ(*fresh.currentRoot(), Root{});
        EXPECT_NE(fresh.getPlceHolderObj(Placeholders::GamePlay), nullptr);
        EXPECT_EQ(world.log().Count("Using default Placeholder values", engine::LogLevel::Warning), 1u);
    }
}

TEST_F(PlaceholderSources, MissingLocalResourceIsLogged) {
    EXPECT_FALSE(reader.getfromFile());
    EXPECT_EQ(world.log().Count("Local Placeholder Json \"AdsConfig\" not Found.", engine::LogLevel::Warning),
              1u);
    // A missing file ends like an unusable one, with a document in place; only the warning
    // differs.
    EXPECT_TRUE(reader.hasDocument());
}

TEST_F(PlaceholderSources, RemoteDocumentRules) {
    WriteLocal(R"({"Menu":{"Name":"local","Inter":{"Network":2}}})");
    ASSERT_TRUE(reader.getfromFile());

    // Shorter than 50 characters: refused without parsing, nothing changes.
    const std::string valid49 = Padded(R"({"Menu":{"Name":"remote"}})", 49);
    EXPECT_FALSE(reader.setRemoteJson(valid49));
    EXPECT_EQ(world.log().Count("Failed to Read Placeholder Json from Remote", engine::LogLevel::Warning),
              1u);
    EXPECT_EQ(reader.getPlceHolderObj(Placeholders::Menu)->Name, "local");

    // Exactly 50: parsed and applied, flags derived again.
    EXPECT_TRUE(reader.setRemoteJson(Padded(R"({"Menu":{"Name":"remote","Inter":{"Network":1}}})", 50)));
    EXPECT_EQ(reader.getPlceHolderObj(Placeholders::Menu)->Name, "remote");
    EXPECT_TRUE(reader.areInterMax);
    // The local document had set this flag with network 2; the new one must clear it and not add
    // to it.
    EXPECT_FALSE(reader.areInterAdmob);

    // Unreadable: the local document is read again.
    EXPECT_FALSE(reader.setRemoteJson(Padded(R"({"Menu":{"Name":"broken")", 80)));
    EXPECT_EQ(world.log().Count("Unable to Read Remote Json for Placeholders. Trying Local Now.",
                                engine::LogLevel::Warning),
              1u);
    EXPECT_EQ(reader.getPlceHolderObj(Placeholders::Menu)->Name, "local");
    EXPECT_TRUE(reader.areInterAdmob);
}

TEST_F(PlaceholderSources, HostileRemoteDocumentsKeepAConfiguration) {
    WriteLocal(R"({"Menu":{"Name":"local"}})");
    ASSERT_TRUE(reader.getfromFile());
    // All of these pass the 50-character minimum and so reach the parser. They fail there for
    // different reasons: depth, size, a top level that is a string, and bytes that are not JSON.
    const std::vector<std::string> hostile = {
        std::string(200000, '[') + std::string(200000, ']'),
        std::string(R"({"Menu":")") + std::string(6u << 20, 'x') + "\"}",
        "\"" + std::string(100, 'a') + "\"",
        std::string(60, '\0'),
    };
    for (const std::string& text : hostile) {
        // The result is ignored on purpose; what counts is that the local entry can still be
        // looked up after each text.
        reader.setRemoteJson(text);
        ASSERT_TRUE(reader.hasDocument());
        EXPECT_EQ(reader.getPlceHolderObj(Placeholders::Menu)->Name, "local");
    }
}

}  // namespace
