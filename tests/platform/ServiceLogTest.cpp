// The service log of a short scripted run: one flushed JSON line per call and per answer, with the engine
// time, the thread, the service, the call and its arguments in order, and no secret in the clear.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/platform/SimulationHarness.h"

namespace platform {
namespace {

using testing::SimulationHarness;

// Returns the lines without their newlines, including a last one that has none. A file that cannot
// be opened gives an empty list, which the caller's size check then reports.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ServiceLog, AShortRunWritesEveryCallAndAnswer) {
    // The two delays differ so that the answers arrive in a known order, max first.
    SimulationHarness h(R"({"max": {"initDelay": 0.4}, "solarEngine": {"initDelay": 0.5}})",
                        SimulatedPlatform::Options{true, false});
    const std::string path = ::testing::TempDir() + "/ruzo-service-log-test.jsonl";
    std::string error;
    // Opened before the first call, so that the file holds the run from its very beginning.
    ASSERT_TRUE(h.platform().OpenServiceLog(path, error)) << error;

    auto& p = h.platform();
    // Must come before InitializeSdk: the log line of that call carries the consent as it stands
    // then, which is checked below.
    p.max().SetHasUserConsent(true);
    p.max().InitializeSdk();
    // The value types are spelled out, so the level number is logged as the integer 3 and the text
    // as text.
    p.firebase().LogEvent("AdPaid", {{"Placeholder", std::string("Menu")},
                                     {"LevelNo", std::int64_t(3)},
                                     {"value", 0.5},
                                     {"AdFormat", std::string("Interestitial")}});
    SolarEngineConfig config;
    p.solarEngine().PreInitSeSdk(h.settings().solarEngineAppKey);
    p.solarEngine().InitSeSdk(h.settings().solarEngineAppKey, config);
    // One second is past both delays, so both answers have been logged by the time the file is
    // read.
    h.RunFor(1.0);

    // Flushed as written: the file is complete while the log is still open.
    auto lines = ReadLines(path);
    struct Expected {
        const char* service;
        const char* call;
        const char* thread;
        double t;
    };
    const double f = SimulationHarness::kFrame;
    // Calls are logged at time 0 on the main thread, answers later on a worker. An answer waits
    // for a whole frame: with frames of 1/64 s, 0.4 s is 25.6 frames, so it comes on the 26th, at
    // 0.40625 s. The delay of 0.5 s is exactly 32 frames.
    const Expected expected[] = {
        {"max", "setHasUserConsent", "main", 0.0},
        {"max", "initializeSdk", "main", 0.0},
        {"firebase", "logEvent", "main", 0.0},
        {"solarengine", "preInit", "main", 0.0},
        {"solarengine", "init", "main", 0.0},
        {"max", "onSdkInitialized", "worker", 0.40625},
        {"solarengine", "onInitCompleted", "worker", 32 * f},
    };
    // Stops here on a wrong count, since the loop indexes expected by line number. The message
    // tests for an empty list first because back() on one is undefined.
    ASSERT_EQ(lines.size(), std::size(expected)) << (lines.empty() ? "" : lines.back());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // ordered_json keeps the keys as they stand in the file. The plain json type sorts them,
        // and the order check below would fail.
        auto j = nlohmann::ordered_json::parse(lines[i]);
        std::vector<std::string> keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"t", "thread", "service", "call", "args"}));
        EXPECT_EQ(j["service"], expected[i].service) << lines[i];
        EXPECT_EQ(j["call"], expected[i].call) << lines[i];
        EXPECT_EQ(j["thread"], expected[i].thread) << lines[i];
        EXPECT_DOUBLE_EQ(j["t"].get<double>(), expected[i].t) << lines[i];
    }

    auto event = nlohmann::ordered_json::parse(lines[2])["args"];
    EXPECT_EQ(event["name"], "AdPaid");
    EXPECT_EQ(event["parameters"].dump(),
              R"({"Placeholder":"Menu","LevelNo":3,"value":0.5,"AdFormat":"Interestitial"})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["args"]["hasUserConsent"], true);

    std::ifstream in(path);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& secret : {h.settings().maxSdkKey, h.settings().solarEngineAppKey}) {
        EXPECT_EQ(all.find(secret), std::string::npos) << "a key was written in the clear";
        // The masked form must be there as well; a log that left the key out altogether would pass
        // the check above. substr needs a key of at least four characters.
        EXPECT_NE(all.find("****" + secret.substr(secret.size() - 4)), std::string::npos);
    }
    std::filesystem::remove(path);
}

// The limit is eight characters: seven are hidden completely, eight show their last four. There
// are always four stars, so the mask does not give away how long the secret is.
TEST(ServiceLog, MasksKeepOnlyTheLastFourCharactersOfLongSecrets) {
    EXPECT_EQ(ServiceLog::Mask(""), "****");
    EXPECT_EQ(ServiceLog::Mask("1234567"), "****");
    EXPECT_EQ(ServiceLog::Mask("12345678"), "****5678");
    EXPECT_EQ(ServiceLog::Mask("sim-solar-appkey-8e21b7c4"), "****b7c4");
}

TEST(ServiceLog, InvalidUtf8FromOutsideIsWrittenNotThrown) {
    SimulationHarness h;
    // The bytes ff and fe never occur in valid UTF-8. The letter after \xfe must not be a hex
    // digit, or it would become part of the escape.
    h.platform().firebase().LogEvent(std::string("bad\xff\xfename"));
    auto lines = h.runtime().log().CapturedLines();
    ASSERT_FALSE(lines.empty());
    // With exceptions turned off, a bad line gives a discarded value, which the next check reports
    // along with the line.
    auto parsed = nlohmann::json::parse(lines.back(), nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << lines.back();
}

TEST(ServiceLog, AnUnwritablePathIsAnErrorAndTheRunGoesOn) {
    SimulationHarness h;
    std::string error;
    // The folder does not exist, so the file cannot be created. The message has to name the path
    // that was asked for.
    EXPECT_FALSE(h.platform().OpenServiceLog("/nonexistent-dir/x/services.jsonl", error));
    EXPECT_NE(error.find("/nonexistent-dir/x/services.jsonl"), std::string::npos);
    h.platform().firebase().LogEvent("StillLogged");
    // The lines captured in memory do not depend on the file, so the call made after the failed
    // open is still recorded.
    EXPECT_NE(h.runtime().log().CapturedLines().back().find("StillLogged"), std::string::npos);
}

}  // namespace
}  // namespace platform
