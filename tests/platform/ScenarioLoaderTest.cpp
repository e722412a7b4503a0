// Reading scenario files: defaults, the good shapes, every kind of bad file (named by key), the sample
// scenarios, and the public JSON parsing corpus.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ScenarioLoader.h"
#include "platform/ServiceSettings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The empty object is the smallest valid scenario, so each value checked here comes from the
// loader or the struct and not from the text.
TEST(ScenarioLoader, EmptyObjectGivesTheDocumentedDefaults) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(ParseScenario("{}", s, error)) << error;
    EXPECT_EQ(s.clock.startUnixSeconds, 1798192800);  // 2026-12-25T10:00:00Z
    EXPECT_EQ(s.device.freeMemoryMB, 2500);
    EXPECT_TRUE(s.network.reachable);
    EXPECT_EQ(s.consent.status, UmpConsentStatus::Obtained);
    EXPECT_EQ(s.consent.updateDelay, 0.5);
    EXPECT_EQ(s.firebase.dependencyStatus, FirebaseDependencyStatus::Available);
    // No unit is configured, so the made-up id "any" shows that looking up an unnamed ad unit
    // still gives a usable one. The two networks count revenue differently: 1500 micros here and
    // 0.0015 for max below are the same amount.
    EXPECT_EQ(s.admob.Unit("any").duration, 5.0);
    EXPECT_EQ(s.admob.Unit("any").revenueMicros, 1500);
    EXPECT_TRUE(s.admob.Unit("any").paidBeforeClose);
    EXPECT_EQ(s.max.Unit("any").revenue, 0.0015);
    EXPECT_EQ(s.max.Unit("any").network, "AppLovin");
    EXPECT_TRUE(s.prefs.empty());
}

// One accepted scenario. The name becomes part of the test's name, so it must be unique in the
// table and use only letters and digits; check then runs on the parsed result.
struct GoodCase {
    const char* name;
    const char* json;
    std::function<void(const Scenario&)> check;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside GoodCase. Without
// it, a failure would print the struct as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

const GoodCase kGood[] = {
    {"NamedUnitsBuildOnTheStar",
     R"({"max": {"units": {"*": {"revenue": 0.01, "duration": 3}, "rv": {"fill": false}}}})",
     [](const Scenario& s) {
         // The "rv" unit sets only fill, so its revenue and duration must come from "*". "other"
         // is not named at all and "*" does not mention fill, so it keeps the default of true.
         EXPECT_FALSE(s.max.Unit("rv").fill);
         EXPECT_EQ(s.max.Unit("rv").revenue, 0.01);
         EXPECT_EQ(s.max.Unit("rv").duration, 3.0);
         EXPECT_TRUE(s.max.Unit("other").fill);
     }},
    {"NullDelaysNeverAnswer",
     R"({"admob": {"initDelay": null, "units": {"*": {"duration": null}}}, "consent": {"formDelay": null}})",
     [](const Scenario& s) {
         EXPECT_FALSE(s.admob.initDelay.has_value());
         EXPECT_FALSE(s.admob.Unit("x").duration.has_value());
         EXPECT_FALSE(s.consent.formDelay.has_value());
         // A missing key is not the same as null: updateDelay is absent from this text, so it
         // keeps its default delay, while the three null ones above end up with no value.
         EXPECT_TRUE(s.consent.updateDelay.has_value());
     }},
    {"PrefsKeepTypesAndOrder", R"({"prefs": {"GameCash": 500, "MusicVolume": 0.5, "Name": "Ada"}})",
     [](const Scenario& s) {
         // The entries are read by index below, so a wrong size has to stop the check here. ASSERT
         // only returns from this lambda, which works because the lambda returns void.
         ASSERT_EQ(s.prefs.size(), 3u);
         EXPECT_EQ(s.prefs[0].key, "GameCash");
         // The type follows from how the JSON value is written: 500 is a whole number and becomes
         // Int, 0.5 becomes Float.
         EXPECT_EQ(s.prefs[0].type, Scenario::Pref::Type::Int);
         EXPECT_EQ(s.prefs[0].intValue, 500);
         EXPECT_EQ(s.prefs[1].type, Scenario::Pref::Type::Float);
         EXPECT_FLOAT_EQ(s.prefs[1].floatValue, 0.5f);
         EXPECT_EQ(s.prefs[2].stringValue, "Ada");
     }},
    {"RemoteValuesBecomeText",
     R"({"firebase": {"remoteConfig": {"values": {"AdsConfig": {"Menu": {"Inter": {"Enabled": true}}}, "DirectGameplay": true, "N": 3}}}})",
     [](const Scenario& s) {
         const auto& v = s.firebase.remoteConfig.values;
         // An object is turned back into compact text: the spaces after the colons in the input
         // are gone, so the comparison is exact down to the character.
         EXPECT_EQ(v.at("AdsConfig"), R"({"Menu":{"Inter":{"Enabled":true}}})");
         EXPECT_EQ(v.at("DirectGameplay"), "true");
         EXPECT_EQ(v.at("N"), "3");
     }},
    {"TimelinesAreSortedByTime",
     R"({"network": {"changes": [{"at": 30, "reachable": true}, {"at": 10, "reachable": false}]},
         "app": {"focus": [{"at": 65, "focused": true}, {"at": 60, "focused": false}]}})",
     [](const Scenario& s) {
         ASSERT_EQ(s.network.changes.size(), 2u);
         // The input lists 30 before 10, so finding 10 first, with its own reachable value of
         // false, shows that whole entries were moved and not just their times.
         EXPECT_EQ(s.network.changes[0].at, 10.0);
         EXPECT_FALSE(s.network.changes[0].reachable);
         EXPECT_EQ(s.app.focus[0].at, 60.0);
     }},
    {"ClockWithOffset", R"({"clock": {"start": "2026-12-26T10:30:00+01:00", "utcOffsetMinutes": 60}})",
     [](const Scenario& s) {
         // 10:30 at +01:00 is 09:30 UTC on the 26th: one day (86400 s) after the default start of
         // 10:00 UTC on the 25th, less half an hour (1800 s). utcOffsetMinutes is a key of its own
         // and does not shift the instant again.
         EXPECT_EQ(s.clock.startUnixSeconds, 1798192800 + 86400 - 1800);
         EXPECT_EQ(s.clock.utcOffsetMinutes, 60);
     }},
    {"ErrorsAndCodes",
     R"({"consent": {"updateError": "boom", "status": "required"}, "review": {"launch": "PlayStoreNotFound"},
         "update": {"start": "ErrorUserCanceled"}, "firebase": {"remoteConfig": {"fetch": "canceled"}}})",
     [](const Scenario& s) {
         EXPECT_EQ(s.consent.updateError, "boom");
         // The text says "required" in lower case, and further down "canceled" with one l has to
         // select the enum value Cancelled. Files may rely on these spellings.
         EXPECT_EQ(s.consent.status, UmpConsentStatus::Required);
         EXPECT_EQ(s.review.launch, ReviewErrorCode::PlayStoreNotFound);
         EXPECT_EQ(s.update.start, AppUpdateErrorCode::ErrorUserCanceled);
         EXPECT_EQ(s.firebase.remoteConfig.fetch, FirebaseTaskOutcome::Cancelled);
     }},
};

// An empty fixture whose only job is to carry a GoodCase into TEST_P. Each parameterised suite
// needs its own type.
class ScenarioGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ScenarioGood, Parses) {
    Scenario s;
    std::string error;
    // A failed parse ends the test here, so check never reports misleading differences on a
    // scenario that was not read.
    ASSERT_TRUE(ParseScenario(GetParam().json, s, error)) << error;
    GetParam().check(s);
}

// The last argument names each test after its case, as in
// Platform/ScenarioGood.Parses/ClockWithOffset, so one case can be picked with a filter and keeps
// its name when others are added.
INSTANTIATE_TEST_SUITE_P(Platform, ScenarioGood, ::testing::ValuesIn(kGood),
                         [](const ::testing::TestParamInfo<GoodCase>& param) {
                             return std::string(param.param.name);
                         });

// One refused text. It has no name, so GoogleTest numbers these tests by position, and a case
// inserted in the middle renumbers those after it.
struct BadCase {
    const char* json;
    const char* error;  // the start of the message
};

// Prints the JSON itself, since a test known only by its number would not say which text failed.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.json;
}

// A message begins with the path to the fault: keys joined by dots, array elements as [0], then a
// colon and the reason. A wrong top level is called "scenario", and broken syntax has no path at
// all. Some cases sit on an edge: 4294967296 is 2^32, one more than 32 bits can hold, and
// 2026-02-30 has the right shape but is no real day. A repeated key is refused even with others in
// between, because otherwise one of its two values would be dropped silently.
const BadCase kBad[] = {
    {R"({"max": {"units": {"*": {"duration": "5"}}}})",
     "max.units.*.duration: expected a non-negative number or null"},
    {R"({"admob": {"units": {"inter": {"loadDelay": -1}}}})",
     "admob.units.inter.loadDelay: expected a non-negative"},
    {R"({"colour": "red"})", "colour: unknown key"},
    {R"({"max": {"units": {"*": {"revenu": 1}}}})", "max.units.*.revenu: unknown key"},
    {R"({"device": {"charging": "yes"}})", "device.charging: expected true or false"},
    {R"({"device": {"batteryLevel": 1.5}})", "device.batteryLevel: expected a number from 0 to 1"},
    {R"({"device": {"totalMemoryMB": 1024.5}})", "device.totalMemoryMB: expected a whole number"},
    {R"({"device": {"platform": "ios"}})", "device.platform: expected one of \"android\", \"linux\""},
    {R"({"consent": {"status": "granted"}})", "consent.status: expected one of"},
    {R"({"consent": {"updateError": 5}})", "consent.updateError: expected a string or null"},
    {R"({"version": 2})", "version: unsupported schema version"},
    {R"({"clock": {"start": "25/12/2026 10:00"}})", "clock.start: expected an ISO 8601 time"},
    {R"({"clock": {"start": "2026-02-30T10:00:00Z"}})", "clock.start: expected an ISO 8601 time"},
    {R"({"network": {"changes": [{"reachable": false}]}})", "network.changes[0].at: missing"},
    {R"({"network": {"changes": [{"at": 5, "reachable": false, "why": 1}]}})",
     "network.changes[0].why: unknown key"},
    {R"({"app": {"focus": {"at": 5}}})", "app.focus: expected an array"},
    {R"({"prefs": {"Music": true}})", "prefs.Music: expected a whole number, a number or a string"},
    {R"({"prefs": {"Cash": 4294967296}})", "prefs.Cash: expected a whole number that fits 32 bits"},
    {R"({"review": {"launch": "Nope"}})", "review.launch: expected \"ok\" or an error name"},
    {R"({"update": {"check": "NoError"}})", "update.check: expected \"ok\" or an error name"},
    {R"({"firebase": {"dependencyStatus": "Missing"}})", "firebase.dependencyStatus: expected \"Available\""},
    {R"({"firebase": {"remoteConfig": {"values": {"K": null}}}})",
     "firebase.remoteConfig.values.K: expected a string"},
    {R"({"admob": {"init": "maybe"}})", "admob.init: expected one of \"ok\", \"fail\""},
    {R"({"admob": {"units": []}})", "admob.units: expected an object keyed by ad unit id"},
    {R"([1, 2])", "scenario: expected an object"},
    {R"({"prefs": {"GameCash": 1, "Name": "a", "GameCash": 2}})", "prefs.GameCash: duplicate key"},
    {R"({"device": {}, "network": {}, "device": {"charging": true}})", "device: duplicate key"},
    {R"({"max": {"units": {"rv": {"fill": true, "fill": false}}}})", "max.units.rv.fill: duplicate key"},
    {R"({"device": {)", "malformed JSON"},
    {"", "malformed JSON"},
};

class ScenarioBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ScenarioBad, IsRefusedNamingTheKeyAndLeavesTheOutputAlone) {
    Scenario s;
    // A value unlike the default of 2500. No text in the table sets this field, so a change could
    // only mean that a refused parse had reset or replaced the caller's scenario.
    s.device.freeMemoryMB = 1234;
    std::string error;
    EXPECT_FALSE(ParseScenario(GetParam().json, s, error));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The table can therefore leave out the tail of a long message.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << "error was: " << error;
    EXPECT_EQ(s.device.freeMemoryMB, 1234);
}

INSTANTIATE_TEST_SUITE_P(Platform, ScenarioBad, ::testing::ValuesIn(kBad));

// Outside text may be hostile: deep nesting is refused while parsing (the value is never built, so nothing
// recursive walks it later), naming where it happens.
TEST(ScenarioLoader, DeepNestingIsRefusedNamingTheKey) {
    // The text is a std::string here because it is assembled at run time from repeated brackets,
    // which a literal could not hold sensibly.
    struct Case {
        std::string json;
        const char* error;
    };
    const int levels = 50000;
    // The path in the message is cut after eight steps and ends in "...", or it would run to
    // thousands of indexes. Four keys leave room for four [0], "prefs" leaves seven, and a bare
    // array shows eight. The last two texts never close their brackets, yet the depth is reported
    // and not the syntax, so the limit applies while the text is still being read.
    const Case cases[] = {
        {R"({"firebase": {"remoteConfig": {"values": {"Deep": )" + std::string(levels, '[') +
             std::string(levels, ']') + "}}}}",
         "firebase.remoteConfig.values.Deep[0][0][0][0]...: nested deeper than 256 levels"},
        {R"({"prefs": )" + std::string(levels, '['), "prefs[0][0][0][0][0][0][0]...: nested deeper than 256"},
        {std::string(levels, '['), "[0][0][0][0][0][0][0][0]...: nested deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        Scenario s;
        std::string error;
        EXPECT_FALSE(ParseScenario(c.json, s, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // As deep as allowed still reads.
    Scenario s;
    std::string error;
    // Gives 252 arrays inside the four objects, which lands exactly on the limit of 256. Moving
    // the value to another key changes the four.
    const int allowed = 256 - 4;  // the document, firebase, remoteConfig and values are four levels
    EXPECT_TRUE(ParseScenario(R"({"firebase": {"remoteConfig": {"values": {"Deep": )" +
                                  std::string(allowed, '[') + std::string(allowed, ']') + "}}}}",
                              s, error))
        << error;
    // The value is kept as text, so its length is one character per bracket: 252 opening and 252
    // closing make 504.
    EXPECT_EQ(s.firebase.remoteConfig.values.at("Deep").size(), 2u * allowed);
}

// Parsing is linear in the number of keys, and keeps the order of the preferences.
TEST(ScenarioLoader, AQuarterMillionKeysParse) {
    // Nothing is timed; a slow parser shows up as a test that drags on. Comparing each key with
    // all earlier ones to find duplicates would take about 31 billion comparisons for this many.
    const int keys = 250000;
    std::string json = R"({"prefs": {)";
    // Appends "k0":0, then ,"k1":1 and so on. The comma comes before each entry except the first,
    // so no trailing comma makes the text invalid.
    for (int i = 0; i < keys; ++i)
        json += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    json += "}}";
    Scenario s;
    std::string error;
    ASSERT_TRUE(ParseScenario(json, s, error)) << error;
    ASSERT_EQ(s.prefs.size(), std::size_t(keys));
    EXPECT_EQ(s.prefs[0].key, "k0");
    // This also tells document order from sorted order: sorted as text, the last key would be
    // k99999.
    EXPECT_EQ(s.prefs.back().key, "k249999");
    EXPECT_EQ(s.prefs.back().intValue, keys - 1);
}

TEST(ScenarioLoader, FilesThatAreNotReadableTextAreRefused) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ruzo-scenario-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path big = dir / "big.json";
    {
        // The inner scope closes the stream, so the whole file is on disk before LoadScenario
        // looks at it.
        std::ofstream out(big, std::ios::binary);
        // 16u << 20 is 16777216 bytes, exactly 16 MiB. The filler alone is one byte more, so the
        // file is over the limit whatever the text around it adds.
        out << R"({"description": ")" << std::string((16u << 20) + 1, 'x') << "\"}";
    }
    // Each path fails for a different reason. /dev/zero can be opened but never ends, so it has to
    // be turned away by its kind and not by reading until a size limit is met.
    const std::pair<std::string, const char*> cases[] = {
        {"no/such/scenario.json", "cannot read the scenario file 'no/such/scenario.json'"},
        {"/dev/zero", "the scenario file '/dev/zero' is not a regular file"},
        {dir.string(), "is a folder, not a file"},
        {big.string(), "is larger than 16 MiB"},
    };
    for (const auto& [path, message] : cases) {
        Scenario s;
        std::string error;
        EXPECT_FALSE(LoadScenario(path, s, error)) << path;
        // Looks anywhere in the message, since the temporary folder's path differs between
        // machines and is not part of the expected text.
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

// Day of the week in local time. The offset is added before dividing, because it can move the
// instant into another day. 1798192800 with no offset is day 20812, and (20812 + 4) % 7 = 5, a
// Friday. The sum must not be negative: division rounds toward zero, which would be a day off
// before 1970.
int Weekday(std::int64_t unixSeconds, int offsetMinutes) {
    std::int64_t days = (unixSeconds + offsetMinutes * 60) / 86400;
    return static_cast<int>((days + 4) % 7);  // 1970-01-01 was a Thursday; 0 = Sunday
}

TEST(ScenarioLoader, SampleScenariosLoadAndSayWhatTheirNamesSay) {
    const std::string dir = std::string(RUZO_SOURCE_DIR) + "/assets/scenarios/";
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // load the caller still gets a scenario, and its own checks run on that.
    auto load = [&](const char* file) {
        Scenario s;
        std::string error;
        EXPECT_TRUE(LoadScenario(dir + file, s, error)) << error;
        return s;
    };
    Scenario def = load("default.json");
    EXPECT_TRUE(def.network.reachable);
    EXPECT_FALSE(load("offline.json").network.reachable);
    Scenario noFill = load("no-fill.json");
    EXPECT_FALSE(noFill.admob.Unit("any").fill);
    EXPECT_FALSE(noFill.max.Unit("any").fill);
    // No delay means that the answer never comes, which is what "silent" stands for in these two
    // samples.
    EXPECT_FALSE(load("firebase-silent.json").firebase.dependencyDelay.has_value());
    EXPECT_FALSE(load("consent-silent.json").consent.updateDelay.has_value());
    EXPECT_EQ(load("child.json").ageSignals.answer.rfind("SUPERVISED", 0), 0u);
    EXPECT_LT(load("low-end-device.json").device.freeMemoryMB, 500);
    Scenario weekend = load("weekend.json");
    // 6 is Saturday. The sample's own UTC offset is applied, so the day is the one the player's
    // clock would show.
    EXPECT_EQ(Weekday(weekend.clock.startUnixSeconds, weekend.clock.utcOffsetMinutes), 6);
    EXPECT_GE(weekend.firebase.remoteConfig.values.at("AdsConfig_Weekend").size(), 51u);

    // Every file in the folder is a valid scenario (a new sample must parse too).
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Other files may sit in the folder; only those ending in .json are treated as scenarios.
        if (entry.path().extension() != ".json") continue;
        Scenario s;
        std::string error;
        EXPECT_TRUE(LoadScenario(entry.path().string(), s, error)) << error;
    }
}

TEST(ScenarioLoader, SurvivesTheJsonParsingCorpus) {
    const fs::path dir = fs::path(RUZO_SHARED_DIR) / "data/JSONTestSuite/test_parsing";
    // The corpus lives outside the source folder and may be absent, in which case the test counts
    // as skipped and not as failed.
    if (!fs::is_directory(dir)) GTEST_SKIP() << "JSON parsing corpus not found at " << dir << "; skipped";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        // Copies the raw bytes, including zeros and invalid UTF-8, which some corpus files
        // contain. For an empty file this sets the stream's fail flag, but text.str() is still the
        // empty string that is wanted.
        text << in.rdbuf();
        std::string name = entry.path().filename().string();
        Scenario s;
        std::string error;
        bool ok = ParseScenario(text.str(), s, error);
        // Most valid JSON is not a valid scenario, so ok says little here. What counts is the
        // reason for refusal: bad syntax, or something wrong with the content.
        bool malformed = !ok && error.rfind("malformed JSON", 0) == 0;
        // A text that never closes its thousands of brackets is refused for its depth before its end is read.
        bool tooDeep = !ok && error.find(": nested deeper than 256 levels") != std::string::npos;
        // The corpus marks its files by prefix: n_ must be refused and y_ must be accepted as
        // JSON. The remaining files are left open by the corpus, so for them it is enough that the
        // call returns.
        if (name.rfind("n_", 0) == 0) {
            EXPECT_TRUE(malformed || tooDeep) << name << " must be refused as malformed: " << error;
        } else if (name.rfind("y_", 0) == 0) {
            EXPECT_FALSE(malformed) << name << " is valid JSON: " << error;
        }
        ++files;
    }
    // An empty or half-copied folder would otherwise pass without testing anything.
    EXPECT_GT(files, 300);
}

TEST(ScenarioLoader, IsoInstants) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t unix;
    };
    // Three ways to write one instant: 11:00 at +01:00 and 05:30 at -04:30 are both 10:00 UTC, and
    // the fraction .750 is dropped. 2028 is a leap year and 2027 is not, so only the first has a
    // 29 February. A time without a zone is refused because it names no instant, and so is text
    // left over after the zone.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", true, 0},
        {"2026-12-25T10:00:00Z", true, 1798192800},
        {"2026-12-25T10:00:00.750Z", true, 1798192800},
        {"2026-12-25T11:00:00+01:00", true, 1798192800},
        {"2026-12-25T05:30:00-0430", true, 1798192800},
        {"2028-02-29T00:00:00Z", true, 1835395200},
        {"2027-02-29T00:00:00Z", false, 0},
        {"2026-12-25T10:00:00", false, 0},
        {"2026-12-25T24:00:00Z", false, 0},
        {"2026-12-25T10:00:00Zjunk", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 because the first case expects 0: a parser that returned true without
        // writing the result would be caught.
        std::int64_t unix = -1;
        EXPECT_EQ(ParseIsoInstant(c.text, unix), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(unix, c.unix) << c.text;
        }
    }
}

TEST(ServiceSettings, TheShippedFileHasEveryKeyAndBadFilesNameTheKeyNotTheValue) {
    ServiceSettings s;
    std::string error;
    ASSERT_TRUE(LoadServiceSettings(std::string(RUZO_SOURCE_DIR) + "/assets/settings/sdk.json", s, error))
        << error;
    // The struct's fields are listed by hand, through pointers to avoid copies. A field added to
    // the settings is only checked once it is added here too.
    for (const std::string* v :
         {&s.admobAppId, &s.admobUnits.interstitial, &s.admobUnits.rewardedInterstitial,
          &s.admobTestUnits.banner, &s.maxSdkKey, &s.maxUnits.rewarded, &s.maxUnits.openAd,
          &s.solarEngineAppKey, &s.byteBrewGameId, &s.byteBrewSecretKey}) {
        EXPECT_FALSE(v->empty());
    }

    // "topsecret" stands where a real key could be. Messages may reach a console or a log, so they
    // name the key's path and must not quote the value.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"max": {"sdkKey": 12345678}})", "max.sdkKey: expected a string"},
        {R"({"solarEngine": {"appKey": "k", "apiKey": "topsecret"}})", "solarEngine.apiKey: unknown key"},
        {R"({"admob": {"units": {"banner": ["topsecret"]}}})", "admob.units.banner: expected a string"},
        {R"(["topsecret"])", "settings: expected an object"},
        {R"({"max": )", "malformed JSON"},
    };
    for (const auto& [json, message] : bad) {
        ServiceSettings out;
        EXPECT_FALSE(ParseServiceSettings(json, out, error)) << json;
        // The same error string serves all the cases, but each expects a different beginning, so a
        // message left from the case before cannot pass.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
        EXPECT_EQ(error.find("topsecret"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace platform
