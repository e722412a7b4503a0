// The store services and ByteBrew in real `ruzo autoplay` runs on the sample scenarios, read from the
// service log: the review preload before the update flow, the daily reminder or its refusal, and a ByteBrew
// that never starts.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test here gives one scenario to Run, which starts the executable, waits for it to exit and
// turns the lines of services.jsonl into Call records in log order. The tests then compare the
// order of calls through Sequence, or look into the arguments of single calls. EngineLog reads the
// second trace, the text log. Both logs lie under the fixture's folder `dir`, so EngineLog has
// something to read only after Run has returned.
struct Call {
    std::string service;
    std::string call;
    nlohmann::json args;
};

class StoreServicesRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("ruzo-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Ids get reused, so a folder left by an earlier process is emptied before this run's logs
        // are read.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs autoplay on a sample scenario; the service log's calls of the store services and ByteBrew.
    std::vector<Call> Run(const std::string& scenario, int seconds) {
        const fs::path file = fs::path(RUZO_SOURCE_DIR) / "assets" / "scenarios" / scenario;
        const std::string cmd = std::string(RUZO_EXE) + " --data-dir " + (dir / "data").string() + " --log " +
                                (dir / "ruzo.log").string() + " --log-level info --scenario " +
                                file.string() + " autoplay --seconds " + std::to_string(seconds) + " 2>&1";
        FILE* pipe = ::popen(cmd.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::array<char, 4096> buf{};
        // The output is thrown away but must be read to its end: a child that fills the pipe would
        // block, and pclose waits for the child.
        while (pipe != nullptr && std::fread(buf.data(), 1, buf.size(), pipe) > 0) {
        }
        const int raw = pipe != nullptr ? ::pclose(pipe) : -1;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and Run
        // returns a vector. If the pipe never opened, raw is -1, which does not count as a normal
        // exit, so this fails too.
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::vector<Call> calls;
        std::ifstream in(dir / "data" / "services.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded()) continue;
            const std::string service = j.value("service", "");
            // Calls of the other services are dropped here, so the exact sequences below do not
            // depend on them.
            if (service == "review" || service == "update" || service == "notifications" ||
                service == "bytebrew")
                calls.push_back({service, j.value("call", ""), j.value("args", nlohmann::json::object())});
        }
        return calls;
    }
    // The result follows the order of the log, not of `of`: a "review" record with call
    // "requestReviewFlow" becomes "review.requestReviewFlow", and services interleave as they were
    // called.
    static std::vector<std::string> Sequence(const std::vector<Call>& calls,
                                             const std::vector<std::string>& of) {
        std::vector<std::string> out;
        for (const Call& c : calls)
            for (const std::string& s : of)
                if (c.service == s) out.push_back(c.service + "." + c.call);
        return out;
    }
    std::string EngineLog() {
        std::ifstream in(dir / "ruzo.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

TEST_F(StoreServicesRun, AnAvailableUpdateFollowsTheReviewPreloadAndIsInstalled) {
    const std::vector<Call> calls = Run("update-available.json", 30);
    // The whole list must match, interleaving included: the update query goes out before the
    // review answer arrives, and one extra call of either service fails the test.
    EXPECT_EQ(Sequence(calls, {"review", "update"}),
              (std::vector<std::string>{
                  "review.requestReviewFlow", "update.getAppUpdateInfo", "review.onReviewFlowRequested",
                  "update.onAppUpdateInfo", "update.startUpdate", "update.onUpdateStatus",
                  "update.onUpdateStatus", "update.completeUpdate", "update.onRestartRequested"}));
    for (const Call& c : calls) {
        if (c.call == "startUpdate") {
            EXPECT_EQ(c.args.value("type", ""), "flexible");
        }
        if (c.call == "onReviewFlowRequested") {
            EXPECT_EQ(c.args.value("error", ""), "NoError");
        }
    }
    // The daily reminder, with its text, delay and repeat.
    int reminders = 0;
    for (const Call& c : calls) {
        if (c.call != "sendNotification") continue;
        ++reminders;
        EXPECT_EQ(c.args.value("id", 0), 1234);
        EXPECT_EQ(c.args.value("channelId", ""), "DailyNotification");
        EXPECT_FALSE(c.args.value("text", "").empty());
        // 86400 seconds are 24 x 60 x 60, so the reminder first comes a day later and then daily.
        // A missing field reads as 0 and fails.
        EXPECT_EQ(c.args.value("delaySeconds", 0), 86400);
        EXPECT_EQ(c.args.value("repeatIntervalSeconds", 0), 86400);
    }
    // Without this count the loop above would pass when no reminder was sent.
    EXPECT_EQ(reminders, 1);
}

TEST_F(StoreServicesRun, RefusedNotificationsScheduleNone) {
    const std::vector<Call> calls = Run("notifications-denied.json", 10);
    EXPECT_EQ(Sequence(calls, {"notifications"}),
              (std::vector<std::string>{"notifications.requestPermission", "notifications.onPermissionResult",
                                        "notifications.cancelAllNotifications"}));
    const std::string log = EngineLog();
    const std::string refusal = "No daily reminders are scheduled.";
    const auto first = log.find(refusal);
    EXPECT_NE(first, std::string::npos);
    // If the first search found nothing, first + 1 wraps round to 0 and this search finds nothing
    // either, so only the check above fails.
    EXPECT_EQ(log.find(refusal, first + 1), std::string::npos) << "said more than once";
}

TEST_F(StoreServicesRun, ASilentByteBrewIsRetriedAFewTimesAndTheGameGoesOn) {
    const std::vector<Call> calls = Run("bytebrew-silent.json", 90);
    int initialise = 0;
    for (const Call& c : calls) {
        EXPECT_NE(c.call, "subscribeRemoteConfigsUpdated");
        if (c.call == "initialize") ++initialise;
    }
    // The start, then one more start per failed remote-configuration attempt (12), and a few per dropped
    // event: bounded, not one per frame.
    EXPECT_GE(initialise, 12);
    // Fewer than 60 starts in a run of 90 seconds means less than one every 1.5 seconds on
    // average.
    EXPECT_LT(initialise, 60);
    const std::string log = EngineLog();
    EXPECT_NE(log.find("Call sent to Show MainMenu"), std::string::npos) << "the game did not reach the menu";
}

}  // namespace
