/*
 * Tests state-machine playback without a world or objects. A controller is parsed from JSON, an
 * AnimatorPlayback is built on it, parameters and states are addressed by name hash, and Step
 * advances time. Step appends the events it passes to a list owned by the caller, so a test that
 * reuses the list must clear it or expect the events to add up. Parameters lead to a new state
 * only through Step, while Play and CrossFade take effect at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "TestControllers.h"
#include "engine/animation/AnimatorPlayback.h"

namespace {

using engine::AnimatorController;
using engine::AnimatorPlayback;
using engine::AnimatorStringToHash;

// Parses the definition directly so that a parse error appears in the test output; on failure the
// result is null.
std::shared_ptr<const AnimatorController> Hero() {
    std::string error;
    auto c = AnimatorController::FromJson(ruzo::test::kHeroController, error);
    EXPECT_TRUE(c) << error;
    return c;
}

int H(const char* name) {
    return AnimatorStringToHash(name);
}

std::string Current(const AnimatorPlayback& p, int layer = 0) {
    return p.GetCurrentStateInfo(layer).name;
}

// Event counts by function name over `steps` steps of `dt`.
std::map<std::string, int> CountEvents(AnimatorPlayback& p, float dt, int steps) {
    std::map<std::string, int> counts;
    std::vector<engine::AnimatorFiredEvent> fired;
    for (int i = 0; i < steps; ++i) {
        // Step adds to the list without emptying it, so leaving this out would count earlier
        // events again on every later step.
        fired.clear();
        p.Step(dt, fired);
        for (const auto& f : fired) ++counts[f.event->functionName];
    }
    return counts;
}

// One row of the condition table. The label also becomes part of the test's name, so it must be
// unique and hold only characters GoogleTest accepts there.
struct ConditionCase {
    const char* label;
    std::function<void(AnimatorPlayback&)> set;
    const char* expected;
};

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, OneStepFromIdleLandsInTheExpectedState) {
    AnimatorPlayback p(Hero());
    GetParam().set(p);
    std::vector<engine::AnimatorFiredEvent> fired;
    // A single short step is enough to take one transition, and too short to bring playback time
    // into the result.
    p.Step(0.01f, fired);
    EXPECT_EQ(Current(p), GetParam().expected);
}

// The Speed rows pin down a strict comparison: 0.5 leaves Idle, while 0.1, the threshold itself,
// and 0.05 stay. The Hits rows do the same for equality, with 2 matching and 3 not.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorConditions,
    ::testing::Values(
        ConditionCase{"FloatAbove", [](AnimatorPlayback& p) { p.SetFloat(H("Speed"), 0.5f); }, "Walk"},
        ConditionCase{"FloatAtThresholdIsNotGreater",
                      [](AnimatorPlayback& p) { p.SetFloat(H("Speed"), 0.1f); }, "Idle"},
        ConditionCase{"FloatBelow", [](AnimatorPlayback& p) { p.SetFloat(H("Speed"), 0.05f); }, "Idle"},
        ConditionCase{"BoolTrue", [](AnimatorPlayback& p) { p.SetBool(H("Swim"), true); }, "Swim"},
        ConditionCase{"IntEquals", [](AnimatorPlayback& p) { p.SetInteger(H("Hits"), 2); }, "Hit"},
        ConditionCase{"IntNotEqual", [](AnimatorPlayback& p) { p.SetInteger(H("Hits"), 3); }, "Idle"},
        ConditionCase{"Trigger", [](AnimatorPlayback& p) { p.SetTrigger(H("Jump")); }, "Jump"},
        ConditionCase{"AnyStateBeatsOwnTransitions",
                      [](AnimatorPlayback& p) {
                          // Speed alone would lead to Walk, so landing in Dead shows that the
                          // any-state transition is considered first.
                          p.SetFloat(H("Speed"), 1.0f);
                          p.SetTrigger(H("Die"));
                      },
                      "Dead"},
        ConditionCase{"WrongTypeChangesNothing",
                      [](AnimatorPlayback& p) {
                          // Had true been stored in the float as 1, the step would have gone to
                          // Walk. Staying in Idle proves the refused call left the value alone.
                          EXPECT_EQ(p.SetBool(H("Speed"), true),
                                    AnimatorPlayback::ParameterResult::WrongType);
                          EXPECT_EQ(p.SetTrigger(H("Nope")), AnimatorPlayback::ParameterResult::Unknown);
                      },
                      "Idle"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(AnimatorPlayback, TriggerIsConsumedByTheTransitionThatUsesIt) {
    AnimatorPlayback p(Hero());
    std::vector<engine::AnimatorFiredEvent> fired;
    bool set = false;

    p.SetTrigger(H("Jump"));
    p.Step(0.125f, fired);
    ASSERT_EQ(Current(p), "Jump");
    // GetBool also reads triggers, reporting whether one is still pending.
    p.GetBool(H("Jump"), set);
    EXPECT_FALSE(set) << "taking the transition consumes the trigger";

    // Set again while in Jump: nothing there uses it, so it stays set until Idle takes it.
    p.SetTrigger(H("Jump"));
    // The step that entered Jump left it at time 0, so these three bring it to 0.375 s, still
    // short of the exit time. The next one lands exactly on 0.5 s.
    for (int i = 0; i < 3; ++i) p.Step(0.125f, fired);
    EXPECT_EQ(Current(p), "Jump");
    p.GetBool(H("Jump"), set);
    EXPECT_TRUE(set);
    p.Step(0.125f, fired);  // Jump reaches its exit time (0.5 s)
    EXPECT_EQ(Current(p), "Idle");
    p.Step(0.125f, fired);
    EXPECT_EQ(Current(p), "Jump") << "the stale trigger fires the next chance it gets";

    // Play forces Idle whatever the running state, giving the withdrawn trigger a state that would
    // otherwise react to it.
    p.Play(H("Idle"), 0, 0.0f);
    p.SetTrigger(H("Jump"));
    p.ResetTrigger(H("Jump"));
    p.Step(0.125f, fired);
    EXPECT_EQ(Current(p), "Idle");
}

TEST(AnimatorPlayback, AnyStateTransitionDoesNotReenterItsDestinationWhenForbidden) {
    AnimatorPlayback p(Hero());
    std::vector<engine::AnimatorFiredEvent> fired;
    p.SetTrigger(H("Die"));
    p.Step(0.1f, fired);
    ASSERT_EQ(Current(p), "Dead");
    // Moves Dead away from its start, so that a restart would be visible: 0.3 plus the next 0.1
    // gives 0.4, while re-entering would begin again from 0.
    p.Step(0.3f, fired);
    p.SetTrigger(H("Die"));
    p.Step(0.1f, fired);
    EXPECT_EQ(Current(p), "Dead");
    EXPECT_NEAR(p.GetCurrentStateInfo(0).normalizedTime, 0.4f, 1e-5f) << "not restarted";
    bool stillSet = false;
    p.GetBool(H("Die"), stillSet);
    // No transition used the trigger, so nothing consumed it.
    EXPECT_TRUE(stillSet);
}

// A step size and a number of steps that together cover nearly the same stretch of playback.
struct LoopCase {
    float dt;
    int steps;
};

class AnimatorLoopEvents : public ::testing::TestWithParam<LoopCase> {};

TEST_P(AnimatorLoopEvents, EachEventFiresOncePerLoopPass) {
    // 2.6 to 2.85 s of a 1 s looping state: the passes start at 0, 1 and 2, the halves at 0.5, 1.5 and 2.5.
    AnimatorPlayback p(Hero());
    const auto counts = CountEvents(p, GetParam().dt, GetParam().steps);
    // Looked up with count first because at throws for a name that never fired.
    EXPECT_EQ(counts.count("LoopStart") ? counts.at("LoopStart") : 0, 3);
    EXPECT_EQ(counts.count("Half") ? counts.at("Half") : 0, 3);
    EXPECT_EQ(counts.count("AimTick"), 0u) << "a layer of weight 0 delivers no events";
}

// The totals are about 2.83, 2.75 and 2.6 s. All lie between 2.5 and 3, so each row crosses the
// same six marks. The last row crosses them in one step, which must therefore handle several loop
// passes at once.
INSTANTIATE_TEST_SUITE_P(StepSizes, AnimatorLoopEvents,
                         ::testing::Values(LoopCase{1.0f / 60.0f, 170}, LoopCase{0.25f, 11},
                                           LoopCase{2.6f, 1}));

TEST(AnimatorPlayback, EventsComeInPlaybackOrderWithTheirArgument) {
    AnimatorPlayback p(Hero());
    std::vector<engine::AnimatorFiredEvent> fired;
    // One step crosses the marks at 0, 0.5 and 1 s, so the order within the list comes from Step
    // itself and not from separate calls.
    p.Step(1.2f, fired);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].event->functionName, "LoopStart");
    EXPECT_EQ(fired[1].event->functionName, "Half");
    EXPECT_EQ(std::any_cast<int>(fired[1].event->Argument()), 7);
    EXPECT_EQ(fired[2].event->functionName, "LoopStart");
}

TEST(AnimatorPlayback, LayerWeights) {
    AnimatorPlayback p(Hero());
    EXPECT_EQ(p.GetLayerWeight(1), 0.0f);
    EXPECT_TRUE(p.SetLayerWeight(1, 1.0f));
    // The same layer that stays silent at weight 0 delivers its event once it has weight.
    EXPECT_EQ(CountEvents(p, 0.5f, 2)["AimTick"], 1);

    // The call is accepted because the layer exists, yet the weight does not change.
    EXPECT_TRUE(p.SetLayerWeight(0, 0.0f));
    EXPECT_EQ(p.GetLayerWeight(0), 1.0f) << "the first layer always weighs 1";
    // Weights are clamped to 0..1, so 3 becomes 1 and -1 becomes 0. An index outside the two
    // layers is refused instead.
    p.SetLayerWeight(1, 3.0f);
    EXPECT_EQ(p.GetLayerWeight(1), 1.0f);
    p.SetLayerWeight(1, -1.0f);
    EXPECT_EQ(p.GetLayerWeight(1), 0.0f);
    EXPECT_FALSE(p.SetLayerWeight(2, 1.0f));
    EXPECT_FALSE(p.SetLayerWeight(-1, 1.0f));
}

TEST(AnimatorPlayback, CrossFadeRunsForItsDuration) {
    AnimatorPlayback p(Hero());
    std::vector<engine::AnimatorFiredEvent> fired;
    p.SetFloat(H("Speed"), 1.0f);  // keeps Walk once there
    // NaN stands for "no start time given"; Walk then begins at 0. During the fade the source
    // stays the current state and the destination is reported as the next one.
    ASSERT_TRUE(p.CrossFade(H("Walk"), 0.25f, 0, std::nanf("")));
    EXPECT_TRUE(p.IsInTransition(0));
    EXPECT_EQ(p.GetNextStateInfo(0).name, "Walk");
    EXPECT_EQ(Current(p), "Idle");
    p.Step(0.125f, fired);
    EXPECT_TRUE(p.IsInTransition(0));
    // Two steps of 0.125 add up to exactly 0.25, so the fade ends on this step and Walk becomes
    // current with the time it gained meanwhile.
    p.Step(0.125f, fired);
    EXPECT_FALSE(p.IsInTransition(0));
    EXPECT_EQ(Current(p), "Walk");
    EXPECT_NEAR(p.GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-5f)
        << "the destination advanced during the fade";
}

TEST(AnimatorPlayback, PlayKeepsOrRestartsTime) {
    AnimatorPlayback p(Hero());
    std::vector<engine::AnimatorFiredEvent> fired;
    p.SetFloat(H("Speed"), 1.0f);  // keeps Walk once there
    ASSERT_TRUE(p.Play(H("Walk"), -1, std::nanf("")));
    p.Step(0.25f, fired);
    // With NaN, playing the state that is already current leaves its time at 0.25; an explicit 0
    // in the later call rewinds it.
    ASSERT_TRUE(p.Play(H("Walk"), -1, std::nanf("")));
    EXPECT_NEAR(p.GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-6f);
    ASSERT_TRUE(p.Play(H("Walk"), 0, 0.0f));
    EXPECT_EQ(p.GetCurrentStateInfo(0).normalizedTime, 0.0f);
    EXPECT_TRUE(p.Play(H("Aiming"), -1, 0.5f)) << "layer -1 finds the layer that holds the state";
    EXPECT_EQ(p.GetCurrentStateInfo(1).normalizedTime, 0.5f);
    EXPECT_FALSE(p.Play(H("Nowhere"), -1, 0.0f));
    // Walk is not in layer 1, and layer 5 does not exist. A named layer is searched alone, without
    // falling back to the others.
    EXPECT_FALSE(p.Play(H("Walk"), 1, 0.0f));
    EXPECT_FALSE(p.Play(H("Walk"), 5, 0.0f));
}

TEST(AnimatorPlayback, BlendStateLengthAndEventsFollowTheParameter) {
    std::string error;
    // The motion with the higher threshold comes first, so the blend may not depend on the order
    // in which motions are listed.
    auto c = AnimatorController::FromJson(R"({
      "parameters": [{"name": "Speed", "type": "float"}],
      "layers": [{"states": [{"name": "Move", "loop": true, "blendParameter": "Speed", "motions": [
        {"name": "Run", "threshold": 6, "length": 0.5, "events": [{"time": 0.5, "function": "StepRun"}]},
        {"name": "Walk", "threshold": 2, "length": 1.0, "events": [{"time": 0.5, "function": "StepWalk"}]}]}]}]
    })",
                                          error);
    ASSERT_TRUE(c) << error;
    AnimatorPlayback p(c);
    struct Row {
        float speed;
        float length;
        const char* step;
    };
    // Length is blended between thresholds 2 and 6: speed 4 is half-way, (1 + 0.5) / 2 = 0.75, and
    // speed 5 is three quarters, 0.25 * 1 + 0.75 * 0.5 = 0.625. Speeds 0 and 9 are held at the
    // nearest motion. Events come from the heavier motion alone, and the tie at 4 goes to Walk.
    for (const Row& row : {Row{0.0f, 1.0f, "StepWalk"}, Row{4.0f, 0.75f, "StepWalk"},
                           Row{5.0f, 0.625f, "StepRun"}, Row{9.0f, 0.5f, "StepRun"}}) {
        // Rewinds the state, since the previous row left it at 60 percent of its length.
        p.Play(H("Move"), 0, 0.0f);
        p.SetFloat(H("Speed"), row.speed);
        EXPECT_NEAR(p.GetCurrentStateInfo(0).length, row.length, 1e-6f) << "speed " << row.speed;
        // Event times are fractions of the length, so 60 percent of the blended length passes the
        // mark at 0.5 once without reaching the end.
        const auto counts = CountEvents(p, row.length * 0.6f, 1);
        EXPECT_EQ(counts.size(), 1u);
        EXPECT_EQ(counts.count(row.step), 1u) << "speed " << row.speed;
    }
}

TEST(AnimatorPlayback, ReversedStatePassesItsEventsBackwards) {
    std::string error;
    auto c =
        AnimatorController::FromJson(R"({"layers": [{"states": [{"name": "Rewind", "loop": true, "speed": -1,
        "events": [{"time": 0.25, "function": "Tick"}, {"time": 0.75, "function": "Tock"}]}]}]})",
                                     error);
    ASSERT_TRUE(c) << error;
    AnimatorPlayback p(c);
    std::vector<engine::AnimatorFiredEvent> fired;
    // Starting at 0 and moving backwards wraps to the end first, so each pass meets 0.75 and then
    // 0.25. The list is not cleared and gathers both passes.
    for (int i = 0; i < 8; ++i) p.Step(0.25f, fired);  // two passes backwards
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0].event->functionName, "Tock") << "0.75 comes before 0.25 when playing backwards";
    EXPECT_EQ(fired[1].event->functionName, "Tick");
    EXPECT_EQ(fired[2].event->functionName, "Tock");
    EXPECT_EQ(fired[3].event->functionName, "Tick");
}

TEST(AnimatorPlayback, ParametersResetToDefaults) {
    std::string error;
    auto c = AnimatorController::FromJson(R"({"parameters": [
        {"name": "F", "type": "float", "default": 1.5}, {"name": "I", "type": "int", "default": 3},
        {"name": "B", "type": "bool", "default": true}, {"name": "T", "type": "trigger"}], "layers": []})",
                                          error);
    ASSERT_TRUE(c);
    AnimatorPlayback p(c);
    // Only F and T are changed, so the test covers values that Reset must restore as well as
    // values it must leave at their defaults.
    p.SetFloat(H("F"), 9.0f);
    p.SetTrigger(H("T"));
    p.Reset();
    // Each variable starts with a value other than the expected one, so a getter that wrote
    // nothing would fail the checks.
    float f = 0;
    int i = 0;
    bool b = false, t = true;
    p.GetFloat(H("F"), f);
    p.GetInteger(H("I"), i);
    p.GetBool(H("B"), b);
    p.GetBool(H("T"), t);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(b);
    EXPECT_FALSE(t);
}

}  // namespace
