// Screenshots of a headless run: when they are taken and what lands in the folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "DesktopFixture.h"
#include "app/desktop/ScreenshotRecorder.h"

namespace ruzo::test {
namespace {

namespace fs = std::filesystem;

class Screenshots : public DesktopFixture {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("ruzo-shots-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        DesktopFixture::TearDown();
    }
    fs::path dir;
};

TEST_F(Screenshots, OneEveryIntervalOfGameTimePlusTheLastFrame) {
    std::string why;
    StartDisplay(why);
    desktop::ScreenshotRecorder shots;
    std::string error;
    if (!shots.Start((dir / "nested").string(), 1.0, 320, 180, error))
        GTEST_SKIP() << "no display: " << error;
    // 2.5 s at 60 frames a second: pictures at the first frame, after 1 s and 2 s, and the final frame.
    for (int frame = 0; frame < 150; ++frame) {
        world.Step();
        shots.AfterFrame(world.clock().Now());
    }
    shots.Finish(world.clock().Now());
    ASSERT_EQ(shots.files().size(), 4u);
    for (const std::string& file : shots.files()) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_GT(fs::file_size(file), 100u) << file;
    }
    EXPECT_NE(shots.files()[1].find("t0001.02s"), std::string::npos) << shots.files()[1];
    // Finishing on a frame that was just taken adds nothing.
    shots.Finish(world.clock().Now());
    EXPECT_EQ(shots.files().size(), 4u);
}

TEST_F(Screenshots, AFolderThatCannotBeMadeIsAClearError) {
    const fs::path file = dir / "plain-file";
    fs::create_directories(dir);
    { std::ofstream(file.string()) << "x"; }
    desktop::ScreenshotRecorder shots;
    std::string error;
    EXPECT_FALSE(shots.Start((file / "sub").string(), 1.0, 320, 180, error));
    EXPECT_NE(error.find("screenshot folder"), std::string::npos) << error;
    EXPECT_FALSE(shots.started());
}

// `ruzo autoplay --screenshots` on a machine without a display: the executable finds its own way to draw.
TEST_F(Screenshots, AutoplayWritesPicturesWithoutADisplay) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(RUZO_EXE) + " --data-dir " +
                            (dir / "data").string() +
                            " --log-level warning autoplay --seconds 2 --screenshots " +
                            (dir / "shots").string() + " --screenshot-every 1 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof(buf), pipe)) > 0) output.append(buf, n);
    const int status = ::pclose(pipe);
    if (output.find("screenshots: ") == std::string::npos && output.find("cannot") != std::string::npos)
        GTEST_SKIP() << "no way to draw on this machine: " << output;
    ASSERT_EQ(status, 0) << output;
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(dir / "shots"))
        pictures += entry.path().extension() == ".png";
    EXPECT_EQ(pictures, 3) << output;  // at the first frame, after 1 s, and the last frame at 2 s
    EXPECT_NE(output.find("screenshots: 3"), std::string::npos) << output;
}

}  // namespace
}  // namespace ruzo::test
