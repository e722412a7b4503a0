// The FPS overlay: statistics over time, colours and status words, the drawn labels, the toggle key and the
// rectangle layout.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UISystem.h"
#include "performance/FPSDisplay.h"

namespace perftest {
namespace {

// Screen and GUI keep static state, so the fixture resets both before the display is added and
// again after each test; a resolution or a label from one test would otherwise leak into the next.
class FPSDisplayTest : public ::testing::Test {
protected:
    FPSDisplayTest() {
        engine::Screen::Reset();
        engine::GUI::Reset();
        display = world.Create("FPS")->AddComponent<FPSDisplay>();
    }
    ~FPSDisplayTest() override {
        engine::GUI::Reset();
        engine::Screen::Reset();
    }

    // Copies the label commands in the order they were issued, so a test can index them by line: 0
    // is the FPS line and the last one is the status.
    std::vector<engine::GUICommand> Labels() const {
        std::vector<engine::GUICommand> labels;
        for (const auto& c : engine::GUI::Commands())
            if (c.type == engine::GUICommandType::Label) labels.push_back(c);
        return labels;
    }

    // Declared first, so the world is built before the input and UI systems and destroyed after
    // them. It owns the object behind display, which is a plain pointer.
    ruzo::test::TestWorld world;
    engine::InputSystem input;
    engine::UISystem ui;
    FPSDisplay* display = nullptr;
};

// Before a frame has run there are no samples, so the average is 0 and the minimum is infinite,
// which lets the first reading replace it.
TEST_F(FPSDisplayTest, MinimumIsInfiniteUntilTheFirstFrameThenFollowsTheReadings) {
    EXPECT_TRUE(std::isinf(display->minFps));
    EXPECT_EQ(display->GetAverageFPS(), 0.0f);
    world.Step();
    EXPECT_NEAR(display->fps, 60.0f, 0.01f) << "the first frame time seeds the smoothing";
    EXPECT_EQ(display->minFps, display->fps);
    EXPECT_EQ(display->maxFps, display->fps);
    ASSERT_EQ(display->fpsSamples.size(), 1u);

    world.SetFrameTime(0.05);
    // The reading is smoothed and needs many frames to move from 60 to 1 / 0.05 = 20. The minimum
    // follows it down while the maximum keeps the 60 of the first frame.
    world.Step(300);
    EXPECT_NEAR(display->fps, 20.0f, 0.01f);
    EXPECT_NEAR(display->minFps, 20.0f, 0.01f);
    EXPECT_NEAR(display->maxFps, 60.0f, 0.01f);
    EXPECT_NEAR(display->deltaTime, 0.05f, 1e-5f);
}

// The first 200 frames run at 1 / 0.1 = 10 fps and the next 200 at 1 / 0.01 = 100. By the time the
// sample window is read, the smoothing has long left 10 behind, so an average near 100 proves the
// slow frames have dropped out.
TEST_F(FPSDisplayTest, TheAverageCoversOnlyTheLastSixtyFrames) {
    world.SetFrameTime(0.1);
    world.Step(200);
    world.SetFrameTime(0.01);
    world.Step(200);
    EXPECT_EQ(display->fpsSamples.size(), FPSDisplay::kSampleCount);
    EXPECT_NEAR(display->GetAverageFPS(), 100.0f, 0.5f);
    EXPECT_NEAR(display->minFps, 10.0f, 0.1f) << "the minimum keeps the whole run";
}

// Each threshold belongs to the better side: 60 is still good and 59.9 is not, 30 is medium and
// 29.9 is not. The status has one step more than the colour: 20 and 19 share badColor but read
// "Fair" and "Poor".
TEST_F(FPSDisplayTest, ColoursAndStatusWordsFollowTheThresholds) {
    const struct {
        float fps;
        engine::Color color;
        const char* status;
    } cases[] = {
        {120.0f, display->goodColor, "Status: Excellent"}, {60.0f, display->goodColor, "Status: Excellent"},
        {59.9f, display->mediumColor, "Status: Good"},     {30.0f, display->mediumColor, "Status: Good"},
        {29.9f, display->badColor, "Status: Fair"},        {25.0f, display->badColor, "Status: Fair"},
        {20.0f, display->badColor, "Status: Fair"},        {19.0f, display->badColor, "Status: Poor"},
        {0.0f, display->badColor, "Status: Poor"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display->GetColorForFPS(c.fps), c.color) << c.fps;
        EXPECT_EQ(display->GetPerformanceStatus(c.fps), c.status) << c.fps;
    }
}

// A steady 60 frames per second rates green "Excellent" whatever the float rounding of 1 / (1/60) after the
// smoothing; 59.9 is below the threshold.
TEST_F(FPSDisplayTest, ASteadySixtyIsExcellent) {
    world.SetFrameTime(1.0 / 60.0);
    // Checked on each of the 600 frames, because a rounding slip could show on a single frame and
    // be gone by the end.
    for (int frame = 0; frame < 600; ++frame) {
        world.Step();
        ASSERT_EQ(display->GetPerformanceStatus(display->fps), "Status: Excellent")
            << frame << " " << display->fps;
        ASSERT_EQ(display->GetColorForFPS(display->fps), display->goodColor) << frame;
        ASSERT_EQ(display->GetColorForFPS(display->GetAverageFPS()), display->goodColor) << frame;
    }
    EXPECT_EQ(Labels().back().text, "Status: Excellent");
}

TEST_F(FPSDisplayTest, DrawsTheFiveLinesColouredAndRestoresTheDrawingColour) {
    world.SetFrameTime(0.02);  // 50 frames per second: yellow, "Good"
    // The first frame seeds the smoothing with 50, so minimum, maximum and average all read 50,
    // and 0.02 s prints as 20.0 ms.
    world.Step(300);
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 5u);
    const char* const texts[] = {"FPS: 50", "Min: 50  Max: 50", "Avg: 50", "MS: 20.0 ms", "Status: Good"};
    for (std::size_t i = 0; i < 5; ++i) {
        // rfind with position 0 can only match at the start, so this is a prefix check and text
        // after the expected part is allowed.
        EXPECT_EQ(labels[i].text.rfind(texts[i], 0), 0u) << labels[i].text;
        EXPECT_EQ(labels[i].style.resolvedFontSize(), 24);
        EXPECT_TRUE(labels[i].style.bold());
    }
    EXPECT_EQ(labels[0].textColor, display->mediumColor);
    // The minimum and maximum line stays white; the other four take the colour of their reading.
    EXPECT_EQ(labels[1].textColor, engine::Color::white());
    EXPECT_EQ(labels[2].textColor, display->mediumColor);
    EXPECT_EQ(labels[3].textColor, display->mediumColor);
    EXPECT_EQ(labels[4].textColor, display->mediumColor);

    const engine::Color tint(0.2f, 0.4f, 0.6f, 1.0f);
    // OnGUI is called by hand inside its own pass, with a tint that none of the lines use, so a
    // colour left behind by the drawing would show.
    engine::GUI::BeginPass(720.0f);
    engine::GUI::color = tint;
    display->OnGUI();
    EXPECT_EQ(engine::GUI::color, tint);
    engine::GUI::EndPass();
}

TEST_F(FPSDisplayTest, TheToggleKeyHidesAndShowsTheOverlay) {
    engine::ScriptedInputDevice player;
    world.Step(2);
    EXPECT_EQ(Labels().size(), 5u);
    player.Tap(engine::KeyCode::F12);
    // One step is enough to hide the overlay: the same frame that reads the key already draws no
    // labels.
    world.Step();
    EXPECT_FALSE(display->showFPS);
    EXPECT_TRUE(Labels().empty());
    player.Tap(engine::KeyCode::F12, 1);
    world.Step(2);
    EXPECT_TRUE(display->showFPS);
    EXPECT_EQ(Labels().size(), 5u);
}

TEST_F(FPSDisplayTest, SwitchedOffLinesAreNotDrawn) {
    display->showMinMax = false;
    display->showMS = false;
    world.Step(2);
    const auto labels = Labels();
    // The remaining lines close up in their usual order, so the average moves to index 1 and the
    // status to index 2.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1].text.rfind("Avg: ", 0), 0u);
    EXPECT_EQ(labels[2].text.rfind("Status: ", 0), 0u);
}

// Each rectangle is 200 by 30. On the right, x is 1000 - 200 - 10 = 790. From the top the lines
// start at the offset, 20, and step down by 35. From the bottom the first is at 600 - 20 - 30 =
// 550, the next is 40 higher and the rest follow at 35.
TEST_F(FPSDisplayTest, RectanglesFollowTheAnchorCorner) {
    engine::Screen::SetResolution(1000, 600, false);
    display->offset = engine::Vector2(10.0f, 20.0f);
    const struct {
        engine::TextAnchor anchor;
        float x;
        float y[5];  // FPS, Min/Max, Avg, MS, Status
    } cases[] = {
        {engine::TextAnchor::UpperLeft, 10, {20, 55, 90, 125, 160}},
        {engine::TextAnchor::UpperRight, 790, {20, 55, 90, 125, 160}},
        {engine::TextAnchor::LowerLeft, 10, {550, 510, 475, 440, 405}},
        {engine::TextAnchor::LowerRight, 790, {550, 510, 475, 440, 405}},
    };
    for (const auto& c : cases) {
        display->screenAnchor = c.anchor;
        display->UpdateRectPositions();
        const engine::Rect* rects[] = {&display->fpsRect, &display->minMaxRect, &display->avgRect,
                                       &display->msRect, &display->statusRect};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(*rects[i], engine::Rect(c.x, c.y[i], 200, 30))
                << "anchor " << static_cast<int>(c.anchor) << " line " << i;
        }
    }
    const engine::Rect before = display->avgRect;
    display->screenAnchor = engine::TextAnchor::MiddleCenter;
    // The offset changes too, so a recalculation for this anchor would move the rectangle and fail
    // the comparison.
    display->offset = engine::Vector2(99.0f, 99.0f);
    display->UpdateRectPositions();
    EXPECT_EQ(display->avgRect, before) << "another anchor leaves the rectangles";
}

TEST_F(FPSDisplayTest, OnAMobilePlatformTheOffsetAndFontAreLarger) {
    engine::Application::platform = engine::RuntimePlatform::Android;
    // The fixture has already added the display, so the mobile values must be applied during the
    // first step, and the rectangles laid out again from the new offset.
    world.Step();
    EXPECT_EQ(display->offset, engine::Vector2(20.0f, 20.0f));
    EXPECT_EQ(display->style.fontSize, 30);
    EXPECT_EQ(display->fpsRect, engine::Rect(20, 20, 200, 30));
}

TEST_F(FPSDisplayTest, WritesItsStatisticsWhenDestroyed) {
    world.SetFrameTime(0.02);
    world.Step(300);
    engine::Object::Destroy(&display->gameObject());
    // The line is looked for after a further step, which lets the destruction run its course, and
    // it must appear exactly once.
    world.Step();
    EXPECT_EQ(world.log().Count("FPS Statistics - Min: 50, Max: 50, Avg: 50"), 1u);
}

// 2.5 must give "3", where rounding halves to even would give "2". A small negative value loses
// its sign, and infinity, the minimum before any reading, has a word of its own.
TEST(FPSDisplayFormatTest, RoundsHalvesAwayFromZero) {
    const struct {
        float value;
        int decimals;
        const char* text;
    } cases[] = {
        {59.5f, 0, "60"},    {60.49f, 0, "60"},
        {0.4f, 0, "0"},      {2.5f, 0, "3"},
        {16.66f, 1, "16.7"}, {20.0f, 1, "20.0"},
        {-0.2f, 0, "0"},     {std::numeric_limits<float>::infinity(), 0, "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FPSDisplay::FormatNumber(c.value, c.decimals), c.text) << c.value;
}

}  // namespace
}  // namespace perftest
