/*
 * Exercises the logger behind the static Debug functions: level filtering and counters, level
 * names, logging from several threads, and file sinks that write, fail and rotate. A test logs
 * through Debug and then reads the result from a memory sink or from files on disk. Logger state
 * is shared by the whole process, so the fixture clears it before each test and resets it
 * afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/log/MemoryLogSink.h"

namespace engine {
namespace {

class DebugLogTest : public ::testing::Test {
protected:
    // Sinks and counters outlive a test, so both are cleared first; otherwise exact counts would
    // include lines from earlier tests.
    void SetUp() override {
        Debug::ClearSinks();
        Debug::ResetCounters();
        Debug::AddSink(sink);
    }
    // SetUp does not touch the level, so later tests that log at Info rely on this Reset to undo
    // the Warning level set in LevelsFilterAndCount.
    void TearDown() override { Debug::Reset(); }
    // gtest builds a new fixture object per test, so each test starts with an empty sink.
    std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
};

TEST_F(DebugLogTest, LevelsFilterAndCount) {
    // The level is an inclusive minimum: Info is dropped, Warning itself still passes.
    Debug::SetLevel(LogLevel::Warning);
    Debug::Log("info line");
    Debug::LogWarning("warn line");
    Debug::LogError("error line");
    EXPECT_FALSE(sink->Contains("info line"));
    EXPECT_EQ(sink->Count("warn line", LogLevel::Warning), 1u);
    EXPECT_EQ(sink->Count("error line", LogLevel::Error), 1u);
    EXPECT_EQ(Debug::WarningCount(), 1u);
    EXPECT_EQ(Debug::ErrorCount(), 1u);
}

TEST_F(DebugLogTest, ParsesLevelNames) {
    struct Case {
        const char* text;
        bool ok;
        LogLevel level;
    };
    const Case cases[] = {{"debug", true, LogLevel::Debug},   {"INFO", true, LogLevel::Info},
                          {"warn", true, LogLevel::Warning},  {"Warning", true, LogLevel::Warning},
                          {"error", true, LogLevel::Error},   {"off", true, LogLevel::Off},
                          {"verbose", false, LogLevel::Info}, {"", false, LogLevel::Info}};
    for (const auto& c : cases) {
        LogLevel level = LogLevel::Info;
        EXPECT_EQ(ParseLogLevel(c.text, level), c.ok) << c.text;
        // For rejected names only the return value is checked; the level in those rows is never
        // compared.
        if (c.ok) {
            EXPECT_EQ(level, c.level) << c.text;
        }
    }
}

TEST_F(DebugLogTest, ManyThreadsLoseNoLine) {
    constexpr int kThreads = 8, kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Debug::Log("t" + std::to_string(t) + " line");
        });
    // Joining comes before reading the records, or late lines would be missing from the expected 8
    // * 500 = 4000.
    for (auto& th : threads) th.join();
    EXPECT_EQ(sink->Records().size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_EQ(sink->Count("t3 line"), static_cast<size_t>(kLines));
}

TEST_F(DebugLogTest, FileSinkWritesLinesAndBadPathIsAnError) {
    auto dir = std::filesystem::temp_directory_path() / ("ruzo-log-" + std::to_string(::getpid()));
    // Nothing in the test creates these folders, so success means the sink makes missing parents
    // itself.
    auto path = dir / "sub" / "ruzo.log";
    ASSERT_TRUE(Debug::AddFileSink(path.string()));
    Debug::LogWarning("to the file");
    // Without the flush, the second stream could read the file before buffered text reaches it.
    Debug::Flush();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("to the file"), std::string::npos);
    EXPECT_FALSE(Debug::AddFileSink("/proc/definitely/not/here.log"));
    // The failed open is itself logged as one Error, which lands in the memory sink.
    EXPECT_EQ(sink->CountLevel(LogLevel::Error), 1u);
    std::filesystem::remove_all(dir);
}

// The file is capped: old lines move to numbered files, the oldest are dropped, the newest stay in the file.
TEST_F(DebugLogTest, FileSinkRotatesAtItsCapAndKeepsTwoOldFiles) {
    const auto dir = std::filesystem::temp_directory_path() / ("ruzo-rotate-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto path = dir / "ruzo.log";
    constexpr std::size_t kCap = 4096;
    ASSERT_TRUE(Debug::AddFileSink(path.string(), kCap, 2));
    const std::string filler(100, 'x');
    // Each line has over 100 characters, so 500 of them exceed 50,000 bytes, while three files of
    // 4096 hold 12,288: the log must rotate repeatedly and drop old lines.
    for (int i = 0; i < 500; ++i) Debug::Log("line " + std::to_string(i) + " " + filler);
    Debug::Flush();
    Debug::Reset();  // closes the file
    for (const char* name : {"ruzo.log", "ruzo.1.log", "ruzo.2.log"}) {
        ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
        EXPECT_LE(std::filesystem::file_size(dir / name), kCap) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "ruzo.3.log"));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("line 499 "), std::string::npos);

    // A log that is not a regular file (here a link to a device) is written as it is, never renamed.
    const auto device = dir / "device.log";
    std::filesystem::create_symlink("/dev/null", device);
    ASSERT_TRUE(Debug::AddFileSink(device.string(), 256, 2));
    // This writes at least 10,000 characters against a cap of 256, so a regular file would have
    // rotated.
    for (int i = 0; i < 100; ++i) Debug::Log(filler);
    Debug::Flush();
    Debug::Reset();
    // is_symlink looks at the link itself, so it would notice if the link had been renamed and
    // replaced.
    EXPECT_TRUE(std::filesystem::is_symlink(device));
    EXPECT_FALSE(std::filesystem::exists(dir / "device.1.log"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
