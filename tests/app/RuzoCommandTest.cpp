// Runs the built `ruzo` executable as a user would and checks what it prints, writes and returns.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// `args` follow the executable; with `prefixExe` false they are the whole command line.
RunResult RunRuzo(const std::string& args, bool prefixExe = true) {
    RunResult r;
    std::string cmd = (prefixExe ? std::string(RUZO_EXE) + " " : std::string()) + args + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class RuzoCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ruzo-cmd-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Global() const { return "--data-dir " + (dir / "data").string() + " --log-level warning"; }
    fs::path dir;
};

TEST_F(RuzoCommand, HelpListsSubcommandsAndOptions) {
    RunResult r = RunRuzo("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"play", "autoplay", "bench", "--data-dir", "--log", "--service-log",
                             "--scenario", "--seed", "--log-level"})
        EXPECT_NE(r.output.find(word), std::string::npos) << word;
    RunResult sub = RunRuzo("autoplay --help");
    for (const char* word : {"--seconds", "--frame-rate", "--until-scene", "--report"})
        EXPECT_NE(sub.output.find(word), std::string::npos) << word;
}

TEST_F(RuzoCommand, BadCommandLinesExitWithTwo) {
    for (const char* args :
         {"", "fly", "autoplay --seconds abc", "--log-level loud autoplay", "autoplay --frame-rate 0",
          "bench nosuchsuite", "autoplay --seconds nan", "autoplay --seconds NaN", "autoplay --seconds -nan",
          "autoplay --seconds inf", "autoplay --seconds 1e400", "autoplay --screenshot-every nan",
          "autoplay --controls tablet", "play --controls"})
        EXPECT_EQ(RunRuzo(args).status, 2) << args;
}

TEST_F(RuzoCommand, AutoplayWritesItsReportAndData) {
    fs::path report = dir / "report.json";
    RunResult r = RunRuzo(Global() + " autoplay --seconds 120 --report " + report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay report"), std::string::npos);
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["frames"].get<long>(), 7200);
    EXPECT_NEAR(j["virtualSeconds"].get<double>(), 120.0, 1e-6);
    // How fast the run went is the benchmarks' business; the report only has to say it.
    EXPECT_GT(j["realSeconds"].get<double>(), 0.0);
    ASSERT_TRUE(j["scenes"].is_array());
    ASSERT_GE(j["scenes"].size(), 1u);
    EXPECT_TRUE(j["scenes"][0].contains("name"));
    EXPECT_TRUE(j["scenes"][0].contains("activatedAt"));
    EXPECT_TRUE(j.contains("warnings"));
    EXPECT_TRUE(j.contains("errors"));
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
    EXPECT_TRUE(fs::exists(dir / "data" / "ruzo.log"));
}

TEST_F(RuzoCommand, FrameRateSetsTheFrameCount) {
    fs::path report = dir / "r.json";
    ASSERT_EQ(RunRuzo(Global() + " autoplay --seconds 10 --frame-rate 30 --report " + report.string()).status,
              0);
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(j["frames"].get<long>(), 300);
}

TEST_F(RuzoCommand, PlaygroundAutopilotReportsThePlayersEndState) {
    fs::path report = dir / "p.json";
    RunResult r = RunRuzo(Global() + " autoplay --scene Playground --skip-sdk --seconds 60 --report " +
                          report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.contains("player")) << r.output;
    const auto& player = j["player"];
    EXPECT_TRUE(player["present"].get<bool>());
    EXPECT_EQ(player["autopilot"]["stepsDone"], player["autopilot"]["steps"]);
    EXPECT_GT(player["swingsLanded"].get<int>(), 0);
    EXPECT_EQ(j["errors"].get<int>(), 0);
}

// --controls picks the scheme the Playground is played with and is kept for later runs without it.
TEST_F(RuzoCommand, TheControlSchemeIsKeptForLaterRuns) {
    const struct {
        const char* option;
        const char* played;
    } runs[] = {
        {"--controls mobile", "mobile"}, {"", "mobile"}, {"--controls desktop", "desktop"}, {"", "desktop"}};
    for (const auto& run : runs) {
        fs::path report = dir / "c.json";
        RunResult r = RunRuzo(Global() + " autoplay --scene Playground --skip-sdk --seconds 80 " +
                              run.option + " --report " + report.string());
        ASSERT_EQ(r.status, 0) << r.output;
        std::ifstream in(report);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(j.contains("player")) << r.output;
        EXPECT_EQ(j["player"]["autopilot"]["controls"], run.played) << run.option;
        EXPECT_EQ(j["player"]["autopilot"]["stepsDone"], j["player"]["autopilot"]["steps"]) << run.option;
        EXPECT_EQ(j["warnings"].get<int>(), 0) << r.output;
    }
}

// The city's autopilot walks a sidewalk, takes the car parked by the plaza, drives round the block's corner
// and leaves the car: the player ends on foot, a block away, with every step done. The drive waits in the
// traffic at the corner's red light, so the run is long enough for a whole cycle of the lights.
TEST_F(RuzoCommand, CityAutopilotDrivesABlock) {
    fs::path report = dir / "c.json";
    RunResult r = RunRuzo(Global() + " autoplay --scene RuzoGameplay --skip-sdk --seconds 85 --report " +
                          report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.contains("player")) << r.output;
    const auto& player = j["player"];
    EXPECT_EQ(player["autopilot"]["stepsDone"], player["autopilot"]["steps"]);
    for (const auto& step : player["autopilot"]["timeline"])
        EXPECT_EQ(step["outcome"], "done") << step.dump();
    EXPECT_EQ(player["state"], "on foot");
    EXPECT_GT(player["position"][2].get<double>(), 580.0);  // up the street east of the plaza
    EXPECT_EQ(j["gameplay"]["vehiclesUsed"], nlohmann::json({{"Car", 1}}));
    EXPECT_EQ(j["gameplay"]["deaths"], 0);
    EXPECT_EQ(j["errors"].get<int>(), 0);
}

// A broken city file stops the run before anything runs, naming the file and the item.
TEST_F(RuzoCommand, ABadCityFileStopsTheRunWithTwoAndNamesTheItem) {
    const fs::path assets = dir / "assets";
    fs::copy(fs::path(RUZO_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    std::ifstream in(assets / "city" / "traffic.json");
    nlohmann::ordered_json traffic = nlohmann::ordered_json::parse(in);
    in.close();
    traffic["checkpoints"][0]["next"] = nlohmann::ordered_json::array({"Nowhere"});
    std::ofstream(assets / "city" / "traffic.json") << traffic.dump();
    RunResult r = RunRuzo("cd " + dir.string() + " && " + std::string(RUZO_EXE) + " " + Global() +
                              " autoplay --scene RuzoGameplay --skip-sdk --seconds 5",
                          false);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("traffic.json: checkpoints \"H00_F_in\".next[0]: no checkpoint \"Nowhere\""),
              std::string::npos)
        << r.output;
}

// Every shipped scenario, however silent or failing its services, reaches the main menu within the start-up's
// waits, and reports the start-up step by step.
TEST_F(RuzoCommand, EverySampleScenarioReachesTheMainMenu) {
    const fs::path scenarios = fs::path(RUZO_SOURCE_DIR) / "assets" / "scenarios";
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(scenarios)) {
        if (entry.path().extension() != ".json") continue;
        ++seen;
        const std::string name = entry.path().stem().string();
        const fs::path report = dir / (name + ".json");
        RunResult r = RunRuzo("--data-dir " + (dir / name).string() + " --log-level warning --scenario " +
                              entry.path().string() +
                              " autoplay --until-scene MainMenu --seconds 60 --report " + report.string());
        ASSERT_EQ(r.status, 0) << name << "\n" << r.output;
        std::ifstream in(report);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << name;
        ASSERT_FALSE(j["scenes"].empty()) << name;
        EXPECT_EQ(j["scenes"].back()["name"], "MainMenu") << name;
        EXPECT_LT(j["scenes"].back()["activatedAt"].get<double>(), 20.0) << name;
        EXPECT_FALSE(j["startupTimeline"].empty()) << name;
    }
    EXPECT_GE(seen, 8);
}

TEST_F(RuzoCommand, ABadScenarioStopsTheRunWithTwoAndNamesTheKey) {
    fs::path bad = dir / "bad.json";
    std::ofstream(bad) << R"({"max": {"initDelay": "soon"}})";
    RunResult r = RunRuzo(Global() + " --scenario " + bad.string() + " autoplay --seconds 5");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("initDelay"), std::string::npos) << r.output;
}

// Hostile scenarios end with a clear message and status 2, never a crash.
TEST_F(RuzoCommand, ADeeplyNestedScenarioIsRefusedWithTwo) {
    fs::path deep = dir / "deep.json";
    const int levels = 50000;
    std::ofstream(deep) << R"({"firebase": {"remoteConfig": {"values": {"AdsConfig": )"
                        << std::string(levels, '[') << std::string(levels, ']') << "}}}}";
    RunResult r = RunRuzo(Global() + " --scenario " + deep.string() + " autoplay --seconds 5");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("firebase.remoteConfig.values.AdsConfig[0]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("nested deeper than 256 levels"), std::string::npos) << r.output;
}

// Files named from outside are read only when they are regular files of a bounded size: a device never ends.
TEST_F(RuzoCommand, OutsideFilesThatAreNotRegularFilesAreRefused) {
    RunResult pilot =
        RunRuzo(Global() + " autoplay --scene Playground --skip-sdk --seconds 1 --autopilot /dev/zero");
    EXPECT_EQ(pilot.status, 2) << pilot.output;
    EXPECT_NE(pilot.output.find("'/dev/zero' is not a regular file"), std::string::npos) << pilot.output;

    // An asset folder whose settings file is a device.
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "settings");
    for (const char* sub : {"resources", "scenarios", "autoplay"})
        fs::create_directory_symlink(fs::path(RUZO_SOURCE_DIR) / "assets" / sub, assets / sub);
    fs::create_symlink("/dev/zero", assets / "settings" / "sdk.json");
    RunResult settings = RunRuzo("env RUZO_ASSETS_DIR=" + assets.string() + " " + std::string(RUZO_EXE) +
                                     " " + Global() + " autoplay --seconds 1",
                                 false);
    EXPECT_EQ(settings.status, 2) << settings.output;
    EXPECT_NE(settings.output.find("sdk.json' is not a regular file"), std::string::npos) << settings.output;
}

// A full disk: the logs say once what they could not write and the run goes on; a report that cannot be
// written fails the run.
TEST_F(RuzoCommand, WriteFailuresAreSaidOnce) {
    struct Case {
        const char* args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"--log-level info --log /dev/full autoplay --seconds 2", 0,
         "cannot write the log file '/dev/full' (No space left"},
        {"--log-level warning --service-log /dev/full autoplay --seconds 2", 0,
         "cannot write the service log '/dev/full'"},
        {"--log-level warning autoplay --seconds 2 --report /dev/full", 1,
         "cannot write the report to /dev/full"},
    };
    for (const auto& c : cases) {
        RunResult r = RunRuzo("--data-dir " + (dir / "data").string() + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        const auto first = r.output.find(c.message);
        EXPECT_NE(first, std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.find(c.message, first + 1), std::string::npos)
            << c.args << ": said more than once";
    }
}

// One instance per data directory: a second one says who holds it and ends with status 1, touching nothing.
TEST_F(RuzoCommand, ASecondInstanceOnOneDataDirStopsWithOne) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const int fd = ::open((data / "ruzo.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const std::string pid = std::to_string(::getpid());
    ASSERT_EQ(::write(fd, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));

    RunResult busy = RunRuzo(Global() + " autoplay --seconds 1");
    EXPECT_EQ(busy.status, 1) << busy.output;
    EXPECT_NE(busy.output.find("is in use by process " + pid), std::string::npos) << busy.output;
    EXPECT_FALSE(fs::exists(data / "prefs.db"));

    ::close(fd);  // the holder ends
    RunResult free = RunRuzo(Global() + " autoplay --seconds 1");
    EXPECT_EQ(free.status, 0) << free.output;
    EXPECT_TRUE(fs::exists(data / "prefs.db"));
}

}  // namespace

// A set of scripts plays each with its own autopilot and, with "endRun", ends the run once all are played;
// a set that names a missing or malformed script plays nothing and stops the run with 2, naming the file.
TEST_F(RuzoCommand, AutopilotSetsPlayTogetherAndBadOnesAreRefused) {
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    write("menu.json", R"({"name": "m", "menu": true, "steps": [{"do": "wait", "seconds": 0.2}]})");
    write("player.json", R"({"name": "p", "steps": [{"do": "wait", "seconds": 0.5}]})");
    const std::string good =
        write("set.json", R"({"scripts": ["menu.json", "player.json"], "endRun": true})");
    fs::path report = dir / "set.json.report";
    RunResult r = RunRuzo(Global() + " autoplay --autopilot " + good +
                          " --scene Playground --seconds 60 --report " + report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(j["stopReason"], "autopilot-done") << r.output;
    EXPECT_LT(j["virtualSeconds"].get<double>(), 30.0);
    EXPECT_EQ(j["menu"]["autopilot"]["finished"], true);
    EXPECT_EQ(j["player"]["autopilot"]["finished"], true);

    struct Case {
        const char* set;
        const char* says;
    } cases[] = {
        {R"({"scripts": ["menu.json", "missing.json"]})", "missing.json"},
        {R"({"scripts": "menu.json"})", "\"scripts\" must be a list"},
        {R"({"scripts": ["set-in-set.json"]})", "cannot be part of another set"},
        {R"({"scripts": ["menu.json"], "endRun": "yes"})", "\"endRun\""},
        {R"({"scripts": ["broken.json"]})", "broken.json"},
    };
    write("set-in-set.json", R"({"scripts": ["menu.json"]})");
    write("broken.json", R"({"steps": [{"do": "fly"}]})");
    for (const Case& c : cases) {
        const std::string bad = write("bad.json", c.set);
        RunResult b = RunRuzo(Global() + " autoplay --autopilot " + bad + " --seconds 5");
        EXPECT_EQ(b.status, 2) << c.set << "\n" << b.output;
        EXPECT_NE(b.output.find(c.says), std::string::npos) << c.set << "\n" << b.output;
    }
}

// --random-input plays the same inputs for the same seed, and the report says what it did and how much
// memory the run held.
TEST_F(RuzoCommand, RandomInputIsRepeatableAndReported) {
    nlohmann::json runs[2];
    for (int i = 0; i < 2; ++i) {
        fs::path report = dir / ("r" + std::to_string(i) + ".json");
        fs::remove_all(dir / "data");
        RunResult r =
            RunRuzo(Global() + " autoplay --scene Playground --skip-sdk --autopilot none --seconds 12 " +
                    "--random-input 5 --report " + report.string());
        ASSERT_EQ(r.status, 0) << r.output;
        std::ifstream in(report);
        runs[i] = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(runs[i].contains("randomInput")) << r.output;
    }
    EXPECT_EQ(runs[0]["randomInput"]["seed"], 5);
    int actions = 0;
    for (const auto& [kind, count] : runs[0]["randomInput"]["actions"].items()) actions += count.get<int>();
    EXPECT_GE(actions, 5);
    EXPECT_EQ(runs[0]["randomInput"], runs[1]["randomInput"]);
    EXPECT_EQ(runs[0]["player"]["position"], runs[1]["player"]["position"]);
    EXPECT_GT(runs[0]["memory"]["rssMbAtEnd"].get<double>(), 0.0);
    EXPECT_TRUE(runs[0]["memory"]["rssMbAt300s"].is_null());
}
