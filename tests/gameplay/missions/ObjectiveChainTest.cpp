// The objective chain as a state machine: each case plays a few steps on the three-objective chain of the
// fixture and checks where the chain ends up (index, cash, done, reward panel, saved index, events, the
// timeline). Then the start from a stored index, in and out of the chain.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MissionsFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/missions/ObjectiveSave.h"

namespace ruzo::test {
namespace {

using MetroSandbox::ObjectiveType;

// Plays short scripts of reports, waits, claims and video answers against the objective manager,
// then compares the state it ends in with the expected one. A Step is one action and a Case is a
// list of them plus the result; Chain runs the list on its fixture, with one more frame after each
// step. The remaining tests cover the state after a full round, the start from an index stored
// before the manager runs, and the stored record by itself.
struct Step {
    enum Kind { Report, Wait, Claim, DoubleClaim, AdAnswers, Speak, EarlyDone } kind;
    // The reported object for Report and the speaker for Speak; the other kinds leave it empty.
    std::string name;
    ObjectiveType type = ObjectiveType::Count;
    // Read for DoubleClaim alone. Pending leaves the video open until a later AdAnswers step.
    AdOutcome outcome = AdOutcome::Completed;
};

Step Report(std::string name, ObjectiveType type) {
    return {Step::Report, std::move(name), type};
}
const Step kWaitDone{Step::Wait, {}};  // past the done state's half second
const Step kClaim{Step::Claim, {}};
Step Double(AdOutcome outcome) {
    return {Step::DoubleClaim, {}, ObjectiveType::Count, outcome};
}
const Step kAdAnswers{Step::AdAnswers, {}};
const Step kSpeakGuide{Step::Speak, "Guide"};
const Step kEarlyDone{Step::EarlyDone, {}};  // a door or the car's checker starts the done state

struct Case {
    const char* name;
    std::vector<Step> steps;
    int index;
    int cash;
    bool done;
    bool rewardShown;
    int saved;  // "Objective" in the store (-1: never written)
    std::vector<std::string> gateEvents;
    // Entries number the objectives from 1, while index counts from 0: index 0 appears here as
    // start1.
    std::vector<std::string> timeline;
};

// GoogleTest prints the parameter of a failing case through this, so the report shows the case's
// name instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

// These steps and the ones above must stay above kCases: objects in one source file are
// initialised in the order of their definitions, and the table copies them.
const Step kKey = Report("Key", ObjectiveType::Count);
const Step kHarbour = Report("Harbour", ObjectiveType::Go);
const Step kGang = Report("Gang", ObjectiveType::Kill);

// The first objective needs one report and pays 100, so a doubled claim gives 200; the second and
// third need two reports each. A done entry comes with the panel, not with the report: a claim
// inside the half second leaves start1, claim1, start2. The index is stored by a claim, so rows
// without a successful one expect -1, while the full round expects a stored 0.
const Case kCases[] = {
    {"Assigned", {}, 0, 0, false, false, -1, {}, {"start1"}},
    {"ReportOfAnotherNameOrKindChangesNothing",
     {kHarbour, Report("Key", ObjectiveType::Kill), kWaitDone},
     0,
     0,
     false,
     false,
     -1,
     {},
     {"start1"}},
    {"DoneShowsTheRewardPanelAfterHalfASecond",
     {kKey, kWaitDone},
     0,
     0,
     true,
     true,
     -1,
     {},
     {"start1", "done1"}},
    {"ClaimPaysAdvancesSavesAndSendsTheCompletionEvent",
     {kKey, kWaitDone, kClaim},
     1,
     100,
     false,
     false,
     1,
     {"Close"},
     {"start1", "done1", "claim1", "start2"}},
    {"ClaimBeforeDoneNeitherPaysNorSkips", {kClaim}, 0, 0, false, false, -1, {}, {"start1"}},
    {"ClaimDuringTheHalfSecondPaysOnceAndNoPanelFollows",
     {kKey, kClaim, kWaitDone},
     1,
     100,
     false,
     false,
     1,
     {"Close"},
     {"start1", "claim1", "start2"}},
    {"EarlyDoneStateShowsNothingAndClaimStillRefuses",
     {kEarlyDone, kWaitDone, kClaim},
     0,
     0,
     false,
     false,
     -1,
     {},
     {"start1"}},
    {"DoubleClaimWithTheVideoWatchedPaysTwice",
     {kKey, kWaitDone, Double(AdOutcome::Completed)},
     1,
     200,
     false,
     false,
     1,
     {"Close"},
     {"start1", "done1", "claim1", "start2"}},
    {"DoubleClaimWithTheVideoFailedKeepsThePanel",
     {kKey, kWaitDone, Double(AdOutcome::Failed)},
     0,
     0,
     true,
     true,
     -1,
     {},
     {"start1", "done1"}},
    {"DoubleClaimWithTheVideoSkippedKeepsThePanel",
     {kKey, kWaitDone, Double(AdOutcome::Skipped)},
     0,
     0,
     true,
     true,
     -1,
     {},
     {"start1", "done1"}},
    {"DoubleClaimBeforeDoneAsksForNoVideo",
     {Double(AdOutcome::Completed)},
     0,
     0,
     false,
     false,
     -1,
     {},
     {"start1"}},
    {"VideoEndingAfterAPlainClaimPaysNothingMore",
     {kKey, kWaitDone, Double(AdOutcome::Pending), kClaim, kAdAnswers},
     1,
     100,
     false,
     false,
     1,
     {"Close"},
     {"start1", "done1", "claim1", "start2"}},
    {"GoCountsEveryEntry",
     {kKey, kWaitDone, kClaim, kHarbour, kHarbour, kWaitDone},
     1,
     100,
     true,
     true,
     1,
     {"Close"},
     {"start1", "done1", "claim1", "start2", "done2"}},
    {"LastClaimStartsTheChainOver",
     {kKey, kWaitDone, kClaim, kHarbour, kHarbour, kWaitDone, kClaim, kGang, kGang, kWaitDone, kClaim},
     0,
     150,
     false,
     false,
     0,
     {"Close"},
     {"start1", "done1", "claim1", "start2", "done2", "claim2", "start3", "done3", "claim3", "restart1",
      "start1"}},
    {"AfterTheSpeechTheNextReportSendsItsEventOnce",
     {kSpeakGuide, kSpeakGuide, kHarbour, kHarbour},
     0,
     0,
     false,
     false,
     -1,
     {"Open"},
     {"start1"}},
};

class Chain : public MissionsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Chain, EndsWhereItShould) {
    const Case& c = GetParam();
    for (const Step& step : c.steps) {
        switch (step.kind) {
            case Step::Report:
                manager->CheckObjectiveStatus(step.name, step.type);
                break;
            case Step::Wait:
                // Longer than the half second before the panel, with a tenth to spare.
                gw.world.StepSeconds(0.6);
                break;
            case Step::Claim:
                manager->Claim();
                break;
            case Step::DoubleClaim:
                // Set before the call, so that the video it asks for ends in this step's way.
                adOutcome = step.outcome;
                manager->Double_Claim();
                break;
            case Step::AdAnswers:
                AnswerPendingAd();
                break;
            case Step::Speak:
                manager->Speak(step.name);
                break;
            case Step::EarlyDone:
                // Runs the done state without any report, so isDone stays false and the panel and
                // the claim must both refuse.
                gate->StartCoroutine(manager->ObjectiveDone(nullptr));
                break;
        }
        // One frame after each step, waits included, lets started routines and events take effect
        // before the next action.
        gw.world.Step();
    }
    EXPECT_EQ(manager->CurrentObjectiveIndex, c.index);
    EXPECT_EQ(Cash(), c.cash);
    // Stops the test here on null, since the next line dereferences it.
    ASSERT_NE(manager->Objective_Current(), nullptr);
    EXPECT_EQ(manager->Objective_Current()->isDone, c.done);
    EXPECT_EQ(RewardShown(), c.rewardShown);
    // HasKey tells a stored 0, as after the last claim, from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::HasKey("Objective") ? engine::PlayerPrefs::GetInt("Objective") : -1,
              c.saved);
    EXPECT_EQ(gate->received, c.gateEvents);
    EXPECT_EQ(TimelineEvents(), c.timeline);
    // The pointer is on the current objective's object while it runs, off once it is done.
    ASSERT_NE(Pointer(), nullptr);
    // A done objective waits for its claim, so its pointer is off although the index has not moved
    // yet.
    EXPECT_EQ(Pointer()->enabled(), !c.done);
    if (!c.done) {
        EXPECT_EQ(Pointer()->PointedTarget.get(), markers[static_cast<std::size_t>(c.index)].get());
        EXPECT_TRUE(markers[static_cast<std::size_t>(c.index)]->activeSelf());
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, Chain, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MissionsTest, StartingOverRestoresCountersHidesTheObjectsAndForgetsTheCarMission) {
    // Stored as 1 up front, so the 0 expected at the end proves that starting over cleared it.
    engine::PlayerPrefs::SetInt("CarMission", 1);
    manager->CheckObjectiveStatus("Harbour", ObjectiveType::Go);  // not the current one
    // One full round: one report for the first objective and two for each of the others, every
    // claim coming after its objective is done.
    for (const Step& s : {kKey, kClaim, kHarbour, kHarbour, kClaim, kGang, kGang, kClaim}) {
        if (s.kind == Step::Report) {
            manager->CheckObjectiveStatus(s.name, s.type);
            gw.world.StepSeconds(0.6);
        } else {
            manager->Claim();
        }
    }
    EXPECT_EQ(MetroSandbox::ObjectiveSave::Load(), (MetroSandbox::ObjectiveSave{0, 0}));
    // Reports count ObjectiveAmount down, so a finished objective must get its number back from
    // R_ObjectiveAmount or the next round could not be played.
    for (const auto& o : manager->Objectives) {
        EXPECT_FALSE(o.isDone);
        EXPECT_EQ(o.ObjectiveAmount, o.R_ObjectiveAmount);
        EXPECT_EQ(o.SpeecIndex, o.R_SpeecIndex);
    }
    // The chain stands at the first objective again, so its marker alone is visible.
    EXPECT_TRUE(markers[0]->activeSelf());
    EXPECT_FALSE(markers[1]->activeSelf());
    EXPECT_FALSE(markers[2]->activeSelf());
}

// The start from a stored "Objective" with ResetObjectiveIndexOnStart off.
struct StoredCase {
    int stored;
    // Where the chain must stand after the start: the stored value inside 0 to 2, otherwise 0.
    int index;
    std::vector<std::string> replayed;  // the completion event of the objective before it
    bool warned;
};

class StoredStart : public MissionsTest, public ::testing::WithParamInterface<StoredCase> {
protected:
    // The lambda sets the manager up from inside the base constructor. It can call GetParam there
    // because that function is static and the parameter is set before the fixture is built.
    StoredStart()
        : MissionsTest([](MetroSandbox::ObjectiveManager& m) {
              engine::PlayerPrefs::SetInt("Objective", GetParam().stored);
              m.ResetObjectiveIndexOnStart = false;
          }) {}
};

TEST_P(StoredStart, ResumesInsideTheChainAndStartsOverOutsideIt) {
    const StoredCase& c = GetParam();
    EXPECT_EQ(manager->CurrentObjectiveIndex, c.index);
    EXPECT_EQ(gate->received, c.replayed);
    EXPECT_EQ(gw.world.log().Contains("is outside the chain"), c.warned);
    EXPECT_EQ(Pointer()->PointedTarget.get(), markers[static_cast<std::size_t>(c.index)].get());
}

// Covers each valid index, the first one past the end (3), one far past it and a negative one.
// Only a stored 1 replays an event at the gate: Close belongs to the first objective, the one
// before it.
INSTANTIATE_TEST_SUITE_P(Cases, StoredStart,
                         ::testing::Values(StoredCase{0, 0, {}, false}, StoredCase{1, 1, {"Close"}, false},
                                           StoredCase{2, 2, {}, false}, StoredCase{3, 0, {}, true},
                                           StoredCase{99, 0, {}, true}, StoredCase{-3, 0, {}, true}));

TEST(ObjectiveSave, RoundTrips) {
    GameplayWorld gw;
    // 7 lies outside the fixture's chain and still comes back unchanged: the record does no range
    // check, which is left to the manager's start.
    const MetroSandbox::ObjectiveSave save{7, 1};
    ASSERT_TRUE(save.Save());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Objective"), 7);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CarMission"), 1);
    EXPECT_EQ(MetroSandbox::ObjectiveSave::Load(), save);
    // With the keys gone, loading must give the default record.
    engine::PlayerPrefs::DeleteAll();
    EXPECT_EQ(MetroSandbox::ObjectiveSave::Load(), MetroSandbox::ObjectiveSave{});
}

}  // namespace
}  // namespace ruzo::test
