// A writer process saving whole generations of values is killed with SIGKILL at random moments, many times.
// After every kill the store must open cleanly and hold exactly one completed generation: the last one the
// writer reported as saved, or the one it was committing when it died, and never a mix or garbage.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "PrefsGeneration.h"
#include "StorageTestSupport.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

#ifdef RUZO_PREFS_WRITER
constexpr const char* kWriter = RUZO_PREFS_WRITER;
#else
constexpr const char* kWriter = nullptr;
#endif

// Starts the writer on `store` with its stdout on a non-blocking pipe; returns its pid.
pid_t StartWriter(const std::filesystem::path& store, int& readEnd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(kWriter, kWriter, store.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    readEnd = fds[0];
    return pid;
}

// The last complete "<generation>\n" line written to the pipe so far (0 when none).
int LastReported(int readEnd, std::string& buffer, int last) {
    char chunk[4096];
    ssize_t n;
    while ((n = read(readEnd, chunk, sizeof chunk)) > 0) buffer.append(chunk, static_cast<std::size_t>(n));
    std::size_t end = buffer.rfind('\n');
    if (end == std::string::npos) return last;
    std::size_t start = buffer.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    int value = std::stoi(buffer.substr(start, end - start));
    buffer.erase(0, end + 1);
    return value;
}

// Checks that the open store holds generation `g` whole; returns the number of keys that disagree.
int CountMismatches(int g) {
    int bad = 0;
    for (int key = 0; key < storage_test::kGenerationKeys; ++key) {
        if (PlayerPrefs::GetString(storage_test::TextKey(key)) != storage_test::GenerationText(g, key)) ++bad;
        if (PlayerPrefs::GetInt(storage_test::IntKey(key), -1) != g * 1000 + key) ++bad;
    }
    if (PlayerPrefs::HasKey("parity") != (g % 2 == 0)) ++bad;
    if (g % 2 == 0 && PlayerPrefs::GetInt("parity") != g) ++bad;
    if (PlayerPrefs::GetFloat("half", -1.0f) != static_cast<float>(g) * 0.5f) ++bad;
    return bad;
}

TEST(PlayerPrefsCrash, KilledWriterAlwaysLeavesOneCompleteSave) {
    if (kWriter == nullptr) GTEST_SKIP() << "the writer helper was not built into this test";
    storage_test::TempDir dir;
    const std::filesystem::path store = dir / "prefs.db";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMs(5, 120);
    constexpr int kRounds = 40;

    int previous = 0;
    int roundsWithProgress = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int readEnd = -1;
        pid_t writer = StartWriter(store, readEnd);
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        std::string buffer;
        int reported = LastReported(readEnd, buffer, 0);
        ASSERT_EQ(kill(writer, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        reported = LastReported(readEnd, buffer, reported);  // lines written before the signal landed
        close(readEnd);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself (status " << status << ")";

        storage_test::LogCapture log;
        ASSERT_TRUE(PlayerPrefs::OpenFile(store));
        EXPECT_EQ(log.Errors(), 0u) << "the store needed recovery";
        EXPECT_EQ(log.Warnings(), 0u);
        int g = PlayerPrefs::GetInt("generation", 0);
        // Everything known saved (reported now, or found after the last kill) is there; at most the one Save
        // in flight at the kill went further.
        const int known = std::max(reported, previous);
        EXPECT_GE(g, known);
        EXPECT_LE(g, known + 1);
        if (g > 0) {
            EXPECT_EQ(CountMismatches(g), 0) << "generation " << g << " is not whole";
        }
        if (g > previous) ++roundsWithProgress;
        previous = g;
        PlayerPrefs::Close();
        ASSERT_FALSE(std::filesystem::exists(store.string() + ".corrupt-1"));
    }
    // The kills must have landed among real saves for the test to mean anything.
    EXPECT_GE(roundsWithProgress, kRounds / 2);
    EXPECT_GE(previous, kRounds);
}

}  // namespace
