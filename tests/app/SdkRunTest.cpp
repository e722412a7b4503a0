// The SDK in the running game, end to end: `ruzo autoplay` on scenario files, read back through its report,
// its engine log and its service log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RuzoRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ruzotest::RunResult;
using ruzotest::RunRuzo;

class SdkRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ruzo-sdk-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static fs::path Sample(const std::string& name) {
        return fs::path(RUZO_SOURCE_DIR) / "assets" / "scenarios" / (name + ".json");
    }
    // The default scenario with `patch` merged over it, written to the test folder.
    fs::path Scenario(const json& patch) const {
        std::ifstream in(Sample("default"));
        json scenario = json::parse(in);
        scenario.merge_patch(patch);
        const fs::path file = dir / "scenario.json";
        std::ofstream(file) << scenario.dump();
        return file;
    }
    // Runs autoplay on the data folder `data` (kept between runs of one test).
    RunResult Autoplay(const fs::path& scenario, const std::string& options,
                       const std::string& data = "data") {
        return RunRuzo("--data-dir " + (dir / data).string() + " --scenario " + scenario.string() +
                       " --log " + (dir / data / "ruzo.log").string() + " autoplay " + options);
    }
    std::vector<json> Services(const std::string& data = "data") const {
        return ruzotest::ReadJsonLines((dir / data / "services.jsonl").string());
    }
    static std::vector<json> Calls(const std::vector<json>& lines, const std::string& service,
                                   const std::string& call) {
        std::vector<json> out;
        for (const json& line : lines) {
            if (line["service"] == service && line["call"] == call) out.push_back(line);
        }
        return out;
    }
    static std::size_t Events(const std::vector<json>& lines, const std::string& name) {
        std::size_t n = 0;
        for (const json& call : Calls(lines, "firebase", "logEvent")) {
            if (call["args"]["name"] == name && !call["args"].value("dropped", false)) ++n;
        }
        return n;
    }
    std::string Log(const std::string& data = "data") const {
        std::ifstream in(dir / data / "ruzo.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path dir;
};

// The menu opens the facade: "SDKInfo" goes out, and in a second session on the same data the resume
// app-open ad comes when the game returns from the background.
TEST_F(SdkRun, TheMenuOpensTheFacadeAndASecondSessionShowsTheResumeAd) {
    const fs::path scenario = Scenario(
        {{"app", {{"focus", {{{"at", 40.0}, {"focused", false}}, {{"at", 45.0}, {"focused", true}}}}}}});
    ASSERT_EQ(Autoplay(scenario, "--seconds 20").status, 0);
    EXPECT_EQ(Events(Services(), "SDKInfo"), 1u);

    const RunResult second = Autoplay(scenario, "--seconds 120");
    ASSERT_EQ(second.status, 0) << second.output;
    const std::vector<json> lines = Services();
    EXPECT_EQ(Events(lines, "SDKInfo"), 1u);
    std::size_t resumeShows = 0;
    for (const json& show : Calls(lines, "admob", "show")) {
        if (show["args"]["format"] == "appOpen" && show["t"].get<double>() > 45.0) ++resumeShows;
    }
    EXPECT_EQ(resumeShows, 1u) << second.output;
}

// A --scene run passes through the menu and opens the facade there; --skip-sdk keeps it closed and says so
// once.
TEST_F(SdkRun, SceneRunsOpenTheFacadeUnlessTheSdkIsSkipped) {
    const RunResult through = Autoplay(Sample("default"), "--scene Playground --seconds 20");
    ASSERT_EQ(through.status, 0) << through.output;
    EXPECT_NE(Log().find("SDK VERSION: Yieldra_7.1S"), std::string::npos);
    EXPECT_EQ(Events(Services(), "SDKInfo"), 1u);

    const RunResult skipped =
        Autoplay(Sample("default"), "--scene Playground --skip-sdk --seconds 5", "skip");
    ASSERT_EQ(skipped.status, 0) << skipped.output;
    const std::string log = Log("skip");
    const std::size_t notice = log.find("--skip-sdk: the SDK is not started");
    ASSERT_NE(notice, std::string::npos) << log;
    EXPECT_EQ(log.find("--skip-sdk: the SDK is not started", notice + 1), std::string::npos);
    EXPECT_EQ(log.find("Yieldra: "), std::string::npos);
}

// The consent step in a run: a form that never answers is given up and the menu comes; a refusal runs the
// SDK with consent off.
TEST_F(SdkRun, ConsentFormSilenceAndRefusal) {
    const RunResult silent = Autoplay(Sample("consent-form-silent"), "--until-scene MainMenu --seconds 30");
    ASSERT_EQ(silent.status, 0) << silent.output;
    EXPECT_NE(Log().find("Consent Form Fail Safe Applied."), std::string::npos);

    const RunResult refused = Autoplay(Sample("consent-refused"), "--seconds 20", "refused");
    ASSERT_EQ(refused.status, 0) << refused.output;
    const std::vector<json> lines = Services("refused");
    const auto status = Calls(lines, "ump", "getConsentStatus");
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back()["args"]["answer"], "required");
    const auto consent = Calls(lines, "firebase", "setConsent");
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0]["args"]["adPersonalization"], "denied");
    const auto doNotSell = Calls(lines, "max", "setDoNotSell");
    ASSERT_EQ(doNotSell.size(), 1u);
    EXPECT_EQ(doNotSell[0]["args"]["value"], true);
    const auto admobConfig = Calls(lines, "admob", "setRequestConfiguration");
    ASSERT_EQ(admobConfig.size(), 1u);
    EXPECT_EQ(admobConfig[0]["args"]["tagForUnderAgeOfConsent"], "unspecified");
}

// A child's run sends no analytics event at all, to Firebase or to ByteBrew.
TEST_F(SdkRun, AChildSendsNoAnalyticsEvent) {
    const RunResult r = Autoplay(Sample("child"), "--seconds 60");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<json> lines = Services();
    for (const json& call : Calls(lines, "firebase", "logEvent"))
        EXPECT_TRUE(call["args"].value("dropped", false)) << call.dump();
    EXPECT_TRUE(Calls(lines, "bytebrew", "newCustomEvent").empty());
    const auto collection = Calls(lines, "firebase", "setAnalyticsCollectionEnabled");
    ASSERT_FALSE(collection.empty());
    EXPECT_EQ(collection.front()["args"]["value"], false);
}

// --ad-request: each debug request ends once, in the report; on a filling network both ads play, on a
// network without fill or offline both fail and the game goes on.
TEST_F(SdkRun, DebugAdRequestsReportTheirOutcome) {
    struct Case {
        const char* scenario;
        const char* interstitialAt;
        const char* outcome;
    };
    // 30 s between full-screen ads: the interstitial goes after the rewarded ad's gap.
    for (const Case& c : {Case{"default", "60", "completed"}, Case{"no-fill", "40", "failed"},
                          Case{"offline", "40", "failed"}}) {
        const fs::path report = dir / (std::string(c.scenario) + ".json");
        const RunResult r =
            Autoplay(Sample(c.scenario),
                     std::string("--seconds 75 --ad-request rewarded:GamePlay@20 --ad-request "
                                 "interstitial:GamePlay@") +
                         c.interstitialAt + " --report " + report.string(),
                     c.scenario);
        ASSERT_EQ(r.status, 0) << c.scenario << "\n" << r.output;
        const json j = ruzotest::ReadJson(report.string());
        ASSERT_TRUE(j.contains("adRequests")) << c.scenario;
        const json& requests = j["adRequests"];
        ASSERT_EQ(requests.size(), 2u) << c.scenario;
        for (const json& request : requests) {
            EXPECT_EQ(request["outcome"], c.outcome) << c.scenario << " " << request.dump();
            EXPECT_GE(request["at"].get<double>(), request["requestedAt"].get<double>()) << c.scenario;
        }
        EXPECT_EQ(requests[0]["format"], "rewarded");
        EXPECT_EQ(requests[1]["format"], "interstitial");
        EXPECT_EQ(j["stopReason"], "seconds") << "the game goes on";
        const std::vector<json> lines = Services(c.scenario);
        const bool played = std::string(c.outcome) == "completed";
        EXPECT_EQ(Calls(lines, "max", "onAdHidden").size(), played ? 2u : 0u) << c.scenario;
        // The report's gameplay section tallies the same ads from the networks' answers, with what they paid.
        const json& ads = j["gameplay"]["ads"];
        EXPECT_EQ(ads.value("/rewarded/shown"_json_pointer, 0), played ? 1 : 0) << ads.dump();
        EXPECT_EQ(ads.value("/interstitial/shown"_json_pointer, 0), played ? 1 : 0) << ads.dump();
        double paid = 0.0;
        for (const json& call : Calls(lines, "max", "onAdRevenuePaid"))
            paid += call["args"]["revenue"].get<double>();
        for (const json& call : Calls(lines, "max", "onBannerRevenuePaid"))
            paid += call["args"]["revenue"].get<double>();
        for (const char* admob : {"onAdPaid", "onBannerPaid"})
            for (const json& call : Calls(lines, "admob", admob))
                paid += call["args"]["valueMicros"].get<double>() / 1e6;
        EXPECT_NEAR(ads["total"]["revenueUsd"].get<double>(), paid, 1e-6) << ads.dump();
        EXPECT_EQ(played, paid > 0.0) << c.scenario;
        const json& frames = j["gameplay"]["frameTimeUs"];
        EXPECT_EQ(frames["frames"], j["frames"]);
        EXPECT_LE(frames["p50"].get<double>(), frames["p99"].get<double>());
        EXPECT_LE(frames["p99"].get<double>(), frames["max"].get<double>());
    }
}

TEST_F(SdkRun, ABadAdRequestIsRefusedWithTwo) {
    for (const char* bad : {"rewarded", "banner:GamePlay@5", "rewarded:Nowhere@5", "rewarded:GamePlay@-1",
                            "interstitial:GamePlay@soon"}) {
        const RunResult r = Autoplay(Sample("default"), std::string("--seconds 1 --ad-request ") + bad);
        EXPECT_EQ(r.status, 2) << bad << "\n" << r.output;
        EXPECT_NE(r.output.find("--ad-request"), std::string::npos) << r.output;
    }
}

}  // namespace
