// Time and the fixed-step catch-up for a range of frame lengths and time scales.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/TestWorld.h"
#include "engine/core/Time.h"

using namespace engine;
using ruzo::test::TestWorld;

namespace {

// Records what the hooks see. Fixed steps run before Update within a frame, so Update finds this
// frame's steps in stepsThisFrame, updates the maximum and clears the count for the next frame.
struct FixedCounter : Component {
    int steps = 0;
    int stepsThisFrame = 0;
    int maxPerFrame = 0;
    // Once false, this and the next flag stay false, so one wrong step in the run is enough to
    // fail the test.
    bool deltaWasFixed = true;
    bool timeWasFixed = true;
    void FixedUpdate() override {
        ++steps;
        ++stepsThisFrame;
        deltaWasFixed = deltaWasFixed && Time::deltaTime == Time::fixedDeltaTime && Time::inFixedTimeStep;
        // The cast brings Time::time down to float precision, which makes the exact comparison
        // possible.
        timeWasFixed = timeWasFixed && static_cast<float>(Time::time) == Time::fixedTime;
    }
    void Update() override {
        maxPerFrame = std::max(maxPerFrame, stepsThisFrame);
        stepsThisFrame = 0;
    }
};

struct TimingCase {
    const char* name;
    double frameSeconds;
    float timeScale;
    int frames;
    int expectedSteps;
    int expectedMaxPerFrame;
    double expectedTime;  // scaled seconds after the frames
};

// Frame lengths are binary fractions where possible so the sums are exact.
const TimingCase kCases[] = {
    {"SixtyFps", 1.0 / 60, 1.0f, 60, 50, 1, 1.0},
    {"ThirtyFps", 1.0 / 30, 1.0f, 30, 50, 2, 1.0},
    {"FrameEqualsStep", 0.02, 1.0f, 10, 10, 1, 0.2},
    {"HalfSpeed", 1.0 / 64, 0.5f, 64, 25, 1, 0.5},
    {"DoubleSpeed", 1.0 / 64, 2.0f, 64, 100, 2, 2.0},
    {"Paused", 1.0 / 64, 0.0f, 64, 0, 0, 0.0},
    {"LongFramesAreCapped", 1.0, 1.0f, 2, 33, 17, 0.6666666},
    {"SlowMotionLongFrames", 0.5, 0.5f, 4, 50, 13, 1.0},
};

class FrameTiming : public ::testing::TestWithParam<TimingCase> {};

}  // namespace

// Expected steps are scaled time / 0.02: SixtyFps covers 1 s, so 50, and HalfSpeed 0.5 s, so 25.
// In LongFramesAreCapped two 1 s frames count as about 0.333 s each, and 0.667 / 0.02 gives 33
// whole steps.
TEST_P(FrameTiming, FixedStepsCatchUpWithScaledTime) {
    const TimingCase& c = GetParam();
    TestWorld world(c.frameSeconds);
    Time::timeScale = c.timeScale;
    auto* counter = world.Create("counter")->AddComponent<FixedCounter>();
    world.Step();  // the counter starts in the first frame
    const int afterFirst = counter->steps;
    world.Step(c.frames - 1);
    EXPECT_EQ(counter->steps, c.expectedSteps) << "after first frame: " << afterFirst;
    EXPECT_LE(counter->maxPerFrame, c.expectedMaxPerFrame);
    EXPECT_NEAR(Time::time, c.expectedTime, 1e-5);
    // Unscaled time ignores both scale and cap: the two 1 s frames above make 2 s here.
    EXPECT_NEAR(Time::unscaledTime, c.frameSeconds * c.frames, 1e-9);
    EXPECT_EQ(Time::frameCount, c.frames);
    EXPECT_TRUE(counter->deltaWasFixed);
    EXPECT_TRUE(counter->timeWasFixed);
    EXPECT_FALSE(Time::inFixedTimeStep);
}

// Uses the name field as test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FrameTiming, ::testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Time, DeltaTimeFollowsScaleAndCap) {
    TestWorld world(0.5);
    Time::timeScale = 0.5f;
    world.Step();
    // The cap applies after scaling: 0.5 * 0.5 = 0.25 s passes although the raw frame is longer
    // than the cap. At scale 2 the product is 1 s and gets cut.
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.25f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.5f);
    Time::timeScale = 2.0f;
    world.Step();
    EXPECT_NEAR(Time::deltaTime, Time::maximumDeltaTime, 1e-6);
    Time::timeScale = -1.0f;  // counts as paused
    world.Step();
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup, 1.5, 1e-9);
}

TEST(Time, EngineStartsFromZero) {
    {
        // Leaves a frame count and a changed step behind in the static Time values; a world
        // created later must not see them.
        TestWorld world;
        world.Step(5);
        Time::fixedDeltaTime = 0.01f;
    }
    TestWorld world;
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(Time::time, 0.0);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}
