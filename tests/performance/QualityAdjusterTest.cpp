// The adaptive quality controller: the decision table, the levels, the frame-rate check, battery saving,
// resolution halving, the low-memory notice and the poor-device gate.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PerformanceWorld.h"
#include "engine/core/Time.h"
#include "performance/QualityAdjuster.h"

namespace perftest {
namespace {

using Level = QualityAdjuster::DeviceQualityLevel;

// The adjuster belongs to the world inside w, and the tests drive it in two ways: by calling its
// methods directly, or by switching it on and stepping the world.
class QualityTest : public ::testing::Test {
protected:
    QualityTest() {
        adjuster = w.world.Create("QualityAdjuster")->AddComponent<QualityAdjuster>();
        // Events are sent only while this flag is set. It lives on the shared manager and one test
        // clears it, so the constructor sets it again for each test.
        FirebaseManager::Instance()._FirebaseOkToUse = true;
    }
    // Switches the controller on the way remote configuration does.
    void SwitchOn(bool keepChecking, bool changeResolution) {
        // Needs a living controller: qualityControl() returns null once the adjuster has been
        // destroyed.
        FirebaseManager::Instance().qualityControl()->SetRemoteSwitches(true, keepChecking, changeResolution);
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : w.firebase.events) names.push_back(e.name);
        return names;
    }

    PerformanceWorld w;
    QualityAdjuster* adjuster = nullptr;
};

// ---------------------------------------------------------------- the decision

struct DecisionCase {
    // One call of AdjustQualitySettings: the starting level and the readings go in, and the level,
    // the event and the halving come out.
    const char* name;
    Level start;
    int freeMB;
    int fps;
    bool changeResolution;
    Level expected;
    const char* event;  // "" for none
    bool halved;
};

// With 31 fps the memory alone decides: 3500, 2500, 1500, 800 and 400 MB land in the five bands
// from UltraHigh to Poor. A level that is already set can only fall, so Medium with 2500 MB and 60
// fps stays Medium. A low frame rate takes Medium to Low even though 1500 MB would keep it. The
// resolution is halved at 24 fps but not at 25, and only with the switch on. The last row stays at
// Low with 10 fps and is not halved either.
const DecisionCase kDecisionCases[] = {
    {"FirstAtUltraBand", Level::UnDefined, 3500, 31, false, Level::UltraHigh, "UltraQuality", false},
    {"FirstAtHighBand", Level::UnDefined, 2500, 31, false, Level::High, "HighQuality", false},
    {"FirstAtMediumBand", Level::UnDefined, 1500, 31, false, Level::Medium, "MedQuality", false},
    {"FirstAtLowBand", Level::UnDefined, 800, 31, false, Level::Low, "LowQuality", false},
    {"FirstAtPoorBand", Level::UnDefined, 400, 31, false, Level::Poor, "PoorQuality", false},
    {"HighDownOneBand", Level::High, 1500, 31, false, Level::Medium, "MedQuality", false},
    {"UltraDownOneBand", Level::UltraHigh, 2500, 31, false, Level::High, "HighQuality", false},
    {"MediumStaysInItsBand", Level::Medium, 1500, 31, false, Level::Medium, "", false},
    {"MediumNeverRises", Level::Medium, 2500, 60, false, Level::Medium, "", false},
    {"LowNeverRises", Level::Low, 5000, 60, true, Level::Low, "", false},
    {"PoorNeverRises", Level::Poor, 5000, 60, true, Level::Poor, "", false},
    {"PoorStaysPoorWhateverTheFrameRate", Level::Poor, 300, 10, true, Level::Poor, "", false},
    {"LowToPoor", Level::Low, 300, 31, false, Level::Poor, "PoorQuality", false},
    {"FrameRateDrop25KeepsResolution", Level::Medium, 1500, 25, true, Level::Low, "LowQuality", false},
    {"FrameRateDrop24HalvesResolution", Level::Medium, 1500, 24, true, Level::Low, "LowQuality", true},
    {"FrameRateDropWithoutResolutionSwitch", Level::Medium, 1500, 24, false, Level::Low, "LowQuality", false},
    {"LowFrameRateAtLow", Level::Low, 1500, 10, true, Level::Low, "", false},
};

class DecisionTest : public QualityTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(DecisionTest, FollowsTheMemoryBandsAndNeverRaisesTheLevel) {
    const DecisionCase& c = GetParam();
    // Repeated checking stays off, so the step makes no decision of its own and the single event
    // counted below comes from the direct call.
    SwitchOn(false, c.changeResolution);
    w.world.Step();  // Start captures the native resolution
    // Written after the step, so the decision starts from exactly the row's level and frame rate.
    adjuster->CurrentQuality = c.start;
    adjuster->averageFrameRate = c.fps;
    w.device.freeMB = c.freeMB;
    const engine::Resolution native = engine::Screen::currentResolution();

    adjuster->AdjustQualitySettings("Test");

    EXPECT_EQ(adjuster->CurrentQuality, c.expected);
    EXPECT_EQ(adjuster->availableMemory, c.freeMB);
    // An event goes out only when the level changes; a row that keeps its level must leave the
    // list empty.
    if (*c.event == '\0') {
        EXPECT_TRUE(w.firebase.events.empty());
    } else {
        ASSERT_EQ(w.firebase.events.size(), 1u);
        EXPECT_EQ(w.firebase.events[0].name, c.event);
        ASSERT_EQ(w.firebase.events[0].parameters.size(), 1u);
        EXPECT_EQ(w.firebase.events[0].parameters[0].name, "AvaileableMemory");
        // std::get throws if the parameter was stored as another type, so this checks the 64-bit
        // integer type as well as the value.
        EXPECT_EQ(std::get<std::int64_t>(w.firebase.events[0].parameters[0].value), c.freeMB);
    }
    EXPECT_EQ(adjuster->lowResolution, c.halved);
    if (c.halved) {
        EXPECT_EQ(engine::Screen::width(), native.width / 2);
        EXPECT_EQ(engine::Screen::height(), native.height / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecisionTest, ::testing::ValuesIn(kDecisionCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(QualityTest, LevelsSetTheEngineQualityValues) {
    using engine::AnisotropicFiltering;
    using engine::QualitySettings;
    using engine::ShadowQuality;
    using engine::ShadowResolution;
    // The rows run from best to worst on one adjuster, and each is checked in full. Low and Poor
    // turn shadows off and leave the shadow resolution alone, so they still show Medium's value.
    // Reordering the rows would change what is expected.
    const struct {
        Level level;
        // A lambda without captures converts to a plain function pointer, which lets each row
        // carry its own setter call.
        void (*apply)(QualityAdjuster&);
        ShadowQuality shadows;
        ShadowResolution resolution;  // checked after Medium, which sets one
        float distance;
        float nearPlane;
        int cascades;
        int mipLimit;
        AnisotropicFiltering anisotropic;
        int antiAliasing;
        int frameRate;
        float lodBias;  // the draw distance's share
    } rows[] = {
        // Applied in this order, so "unchanged" values carry over from the row before.
        {Level::UltraHigh, [](QualityAdjuster& q) { q.SetUltraQuality(); }, ShadowQuality::All,
         ShadowResolution::VeryHigh, 30, 0.1f, 4, 0, AnisotropicFiltering::ForceEnable, 2, 60, 1.5f},
        {Level::High, [](QualityAdjuster& q) { q.SetHighQuality(); }, ShadowQuality::All,
         ShadowResolution::High, 20, 0.5f, 2, 1, AnisotropicFiltering::ForceEnable, 2, 60, 1.0f},
        {Level::Medium, [](QualityAdjuster& q) { q.SetMediumQuality(); }, ShadowQuality::All,
         ShadowResolution::Medium, 10, 1.0f, 2, 1, AnisotropicFiltering::ForceEnable, 0, 45, 0.7f},
        {Level::Low, [](QualityAdjuster& q) { q.SetLowQuality(); }, ShadowQuality::Disable,
         ShadowResolution::Medium, 0, 0.0f, 0, 1, AnisotropicFiltering::Disable, 0, 30, 0.4f},
        {Level::Poor, [](QualityAdjuster& q) { q.SetPoorQuality(); }, ShadowQuality::Disable,
         ShadowResolution::Medium, 0, 0.0f, 0, 3, AnisotropicFiltering::Disable, 0, 30, 0.3f},
    };
    std::vector<Level> notified;
    adjuster->QualityChaged = [&notified](Level level) { notified.push_back(level); };
    for (const auto& r : rows) {
        r.apply(*adjuster);
        const std::string name(QualityAdjuster::LevelName(r.level));
        EXPECT_EQ(adjuster->getDeviceQuality(), r.level);
        EXPECT_EQ(QualitySettings::shadows(), r.shadows) << name;
        EXPECT_EQ(QualitySettings::shadowResolution(), r.resolution) << name;
        EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), r.distance) << name;
        EXPECT_FLOAT_EQ(QualitySettings::shadowNearPlaneOffset(), r.nearPlane) << name;
        EXPECT_EQ(QualitySettings::shadowCascades(), r.cascades) << name;
        EXPECT_EQ(QualitySettings::globalTextureMipmapLimit(), r.mipLimit) << name;
        EXPECT_EQ(QualitySettings::anisotropicFiltering(), r.anisotropic) << name;
        EXPECT_EQ(QualitySettings::antiAliasing(), r.antiAliasing) << name;
        EXPECT_EQ(QualitySettings::vSyncCount(), 0) << name;
        EXPECT_EQ(engine::Application::targetFrameRate, r.frameRate) << name;
        EXPECT_FLOAT_EQ(QualitySettings::lodBias(), r.lodBias) << name;
    }
    // Each setter notifies exactly once, with its own level, and the setters do not hold to the
    // rule that a decision never raises the level.
    EXPECT_EQ(notified,
              (std::vector<Level>{Level::UltraHigh, Level::High, Level::Medium, Level::Low, Level::Poor}));
}

TEST_F(QualityTest, FailedReadingsFallBackAndSayWhy) {
    // With no free-memory reading, the value falls back to total minus heap: 3000 - 2700 = 300 MB,
    // which is in the Poor band. A missing temperature becomes -1. Each failure is logged once.
    w.device.freeMB.reset();
    w.device.temperatureTenths.reset();
    w.device.totalMB = 3000;
    w.device.heapMB = 2700;
    adjuster->AdjustQualitySettings("Test");
    EXPECT_EQ(adjuster->availableMemory, 300);
    EXPECT_FLOAT_EQ(adjuster->deviceTemp, -1.0f);
    EXPECT_EQ(adjuster->CurrentQuality, Level::Poor);
    EXPECT_EQ(w.Count("Failed to get available RAM: "), 1u);
    EXPECT_EQ(w.Count("Failed to get device temperature: "), 1u);
}

TEST_F(QualityTest, NoEventWhileFirebaseIsNotUsable) {
    FirebaseManager::Instance()._FirebaseOkToUse = false;
    adjuster->AdjustQualitySettings("Test");
    // The flag holds back only the event. The fake's default of 2500 MB still sets the level to
    // High.
    EXPECT_EQ(adjuster->CurrentQuality, Level::High);
    EXPECT_TRUE(w.firebase.events.empty());
}

// ---------------------------------------------------------------- checking over time

TEST_F(QualityTest, ChecksTheFrameRateEveryIntervalAndSetsUpOnce) {
    // Set before checking is switched on, so the 2.5 simulated seconds below contain one full
    // interval and not a second; that is why the average is logged exactly once.
    adjuster->checkInterval = 2.0f;
    std::vector<Level> notified;
    adjuster->QualityChaged = [&notified](Level level) { notified.push_back(level); };
    w.world.SetFrameTime(1.0 / 40.0);
    w.world.Step(5);
    EXPECT_FALSE(adjuster->DoOnce) << "nothing runs until remote configuration switches the checking on";

    SwitchOn(true, false);
    w.world.Step();
    EXPECT_TRUE(adjuster->DoOnce);
    EXPECT_EQ(adjuster->CurrentQuality, Level::High);  // the one-time decision, on memory alone
    EXPECT_EQ(notified,
              (std::vector<Level>{Level::High, Level::High}));  // the change, then the start-up notice
    EXPECT_EQ(w.device.listeners.size(), 1u);

    w.world.StepSeconds(2.5);
    EXPECT_EQ(adjuster->averageFrameRate, 40);
    EXPECT_EQ(w.Count("Average FPS: 40"), 1u);

    // Makes the next step run the one-time setup again. The level is already High, so there is no
    // change to announce, and the list grows by one where the first setup added two.
    adjuster->CheckQualityAgain();
    adjuster->resetCustomActionCallBack();
    w.world.Step();
    EXPECT_EQ(w.device.listeners.size(), 1u) << "the low-memory handler is attached once";
    EXPECT_EQ(notified.size(), 3u);
}

TEST_F(QualityTest, AZeroFrameTimeIsNoFrameRateDrop) {
    SwitchOn(true, true);
    w.world.Step(2);
    ASSERT_EQ(adjuster->CurrentQuality, Level::High);
    // With no interval to wait for, each Update below takes a reading.
    adjuster->checkInterval = 0.0f;
    // A paused game's smoothed frame time: an infinite frame rate, which is no reading at all.
    for (float frameTime : {0.0f, 1e-45f}) {
        // The time values are set by hand and Update is called directly, so no world step replaces
        // them. Dividing by 1e-45f overflows a float to infinity, so a test for exactly zero would
        // not catch the second case.
        engine::Time::smoothDeltaTime = frameTime;
        engine::Time::unscaledTime += 1.0;
        adjuster->Update();
        // 31 is the value held before any valid reading. It must survive, since a bogus number
        // here could count as a drop and lower the level.
        EXPECT_EQ(adjuster->averageFrameRate, 31) << frameTime;
        EXPECT_EQ(adjuster->CurrentQuality, Level::High) << frameTime;
    }
}

// ---------------------------------------------------------------- battery

struct BatteryCase {
    const char* name;
    float level;
    platform::BatteryStatus status;
    bool saving;
};

// Saving starts strictly below 0.20 and only while discharging. A level of -1 means unknown; it is
// below 0.20 as a number but must not count as low.
const BatteryCase kBatteryCases[] = {
    {"DischargingAt19", 0.19f, platform::BatteryStatus::Discharging, true},
    {"DischargingAt20", 0.20f, platform::BatteryStatus::Discharging, false},
    {"ChargingAt19", 0.19f, platform::BatteryStatus::Charging, false},
    {"UnknownLevel", -1.0f, platform::BatteryStatus::Discharging, false},
};

class BatteryTest : public QualityTest, public ::testing::WithParamInterface<BatteryCase> {};

TEST_P(BatteryTest, OnlyALowDischargingBatteryStartsSaving) {
    const BatteryCase& c = GetParam();
    w.device.battery = c.level;
    w.device.status = c.status;
    // The resolution switch is on because the audio pause depends on it; without it, saving only
    // caps the frame rate and the second expectation would fail.
    SwitchOn(true, true);
    w.world.Step(3);  // the one-time setup schedules the first battery check at once
    EXPECT_EQ(adjuster->isBatteryLow, c.saving);
    EXPECT_EQ(engine::AudioListener::pause(), c.saving);
}

INSTANTIATE_TEST_SUITE_P(Levels, BatteryTest, ::testing::ValuesIn(kBatteryCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(QualityTest, BatterySavingSuspendsDecisionsAndIsNotUndoneOnRecovery) {
    w.device.battery = 0.19f;
    SwitchOn(true, true);
    w.world.Step(3);
    ASSERT_TRUE(adjuster->isBatteryLow);
    // Read after the halving, yet still the full size: the halving shows in width() and height(),
    // not in currentResolution().
    const engine::Resolution native = engine::Screen::currentResolution();
    EXPECT_EQ(engine::Application::targetFrameRate, 30);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(engine::Screen::width(), native.width / 2);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_FALSE(adjuster->lowResolution) << "battery saving halves without marking it";

    const Level before = adjuster->CurrentQuality;
    // 100 MB would mean Poor at once, so an unchanged level proves that the decision was skipped.
    w.device.freeMB = 100;
    adjuster->AdjustQualitySettings("Test");
    EXPECT_EQ(adjuster->CurrentQuality, before) << "no decision while saving";

    // Only the status changes; the level is still 0.19. Charging alone ends the saving, but not
    // before the next battery check, so the clock has to pass kBatteryCheckSeconds.
    w.device.status = platform::BatteryStatus::Charging;
    w.world.StepSeconds(QualityAdjuster::kBatteryCheckSeconds + 1.0);
    EXPECT_FALSE(adjuster->isBatteryLow);
    EXPECT_EQ(adjuster->CurrentQuality, Level::Poor) << "decisions resume at the next battery check";
    EXPECT_TRUE(engine::AudioListener::pause()) << "the listener stays paused";
    // The size is not given back either: anyone relying on full resolution or sound after a
    // recharge has to restore them separately.
    EXPECT_EQ(engine::Screen::width(), native.width / 2);
}

TEST_F(QualityTest, BatterySavingWithoutTheResolutionSwitchOnlyCapsTheFrameRate) {
    w.device.battery = 0.1f;
    SwitchOn(true, false);
    // Taken before the first step, because the one-time setup already runs the battery check.
    const int width = engine::Screen::width();
    w.world.Step(3);
    ASSERT_TRUE(adjuster->isBatteryLow);
    EXPECT_EQ(engine::Application::targetFrameRate, 30);
    EXPECT_EQ(engine::Screen::width(), width);
    EXPECT_FALSE(engine::AudioListener::pause());
}

// ---------------------------------------------------------------- resolution

TEST_F(QualityTest, ResolutionIsHalvedOnALowFrameRateAndRestoredWhenItRecovers) {
    SwitchOn(false, true);
    w.world.Step();
    std::vector<bool> changes;
    adjuster->ResolutionChanged = [&changes](bool halved) { changes.push_back(halved); };
    const engine::Resolution native = engine::Screen::currentResolution();

    // Medium with 1500 MB would stay as it is; the 20 fps both lowers it to Low and, being under
    // 25, halves the resolution.
    adjuster->CurrentQuality = Level::Medium;
    adjuster->averageFrameRate = 20;
    w.device.freeMB = 1500;
    adjuster->AdjustQualitySettings("Test");
    ASSERT_EQ(adjuster->CurrentQuality, Level::Low);
    EXPECT_EQ(engine::Screen::width(), native.width / 2);

    // The frame rate recovers while the memory falls, so the level drops from Low to Poor in the
    // same call that restores the full resolution. The two do not move together.
    adjuster->averageFrameRate = 40;
    w.device.freeMB = 300;
    adjuster->AdjustQualitySettings("Test");
    ASSERT_EQ(adjuster->CurrentQuality, Level::Poor);
    EXPECT_EQ(engine::Screen::width(), native.width);
    EXPECT_EQ(engine::Screen::height(), native.height);
    EXPECT_TRUE(engine::Screen::fullScreen());
    // One callback for each real change: true for the halving, false for the return.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// ---------------------------------------------------------------- low memory

TEST_F(QualityTest, TheLowMemoryNoticeLowersOnceAndNeverRaisesFromPoor) {
    SwitchOn(true, false);
    w.world.Step();
    ASSERT_EQ(adjuster->CurrentQuality, Level::High);
    // Drops the event sent by the setup's own decision, so the empty list below speaks for the
    // notice alone.
    w.firebase.events.clear();

    // The fake still reports 2500 MB free, which would keep High. The notice ignores that reading
    // and goes straight to Low, passing over Medium.
    w.device.FireLowMemory();
    EXPECT_EQ(adjuster->CurrentQuality, Level::Low);
    EXPECT_TRUE(w.firebase.events.empty()) << "the notice sends no event";
    EXPECT_TRUE(w.device.listeners.empty()) << "it reacts once";

    // The handler removed itself after the first notice; running the setup again attaches a new
    // one, without which the second notice would reach nobody and prove nothing.
    adjuster->CheckQualityAgain();
    w.world.Step();
    ASSERT_EQ(w.device.listeners.size(), 1u);
    // From Poor, going to Low would be a rise, so the handler has to compare levels before it sets
    // one.
    adjuster->SetPoorQuality();
    w.device.FireLowMemory();
    EXPECT_EQ(adjuster->CurrentQuality, Level::Poor);
}

TEST_F(QualityTest, TheLowMemoryNoticeIsIgnoredWhileSwitchedOff) {
    SwitchOn(true, false);
    w.world.Step();
    // Switched off only after the handler was attached, so the notice still arrives; the handler
    // itself has to check the switch, and it just logs.
    FirebaseManager::Instance().qualityControl()->SetRemoteSwitches(false, true, false);
    w.device.FireLowMemory();
    EXPECT_EQ(adjuster->CurrentQuality, Level::High);
    EXPECT_EQ(w.Count("Quality Adjuster is Disabled on Low Memory."), 1u);
}

// ---------------------------------------------------------------- the gate and the instance

TEST_F(QualityTest, TheGateFollowsTheControllerAndOpensWhenItIsGone) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    // The gate reports poor only when this flag is set, the controller exists and is switched on,
    // and its level is Poor. The test varies the switch, the flag and the controller's existence
    // in turn while the level stays Poor.
    firebase.DisableSDKOnLowMemory = true;
    w.device.freeMB = 300;
    // A direct call decides even though the controller is not switched on, which is how the level
    // can be Poor while the gate still reports false.
    adjuster->AdjustQualitySettings("Test");
    ASSERT_EQ(adjuster->CurrentQuality, Level::Poor);
    EXPECT_FALSE(firebase.isQualityPoor()) << "the controller is not switched on";
    SwitchOn(false, false);
    EXPECT_TRUE(firebase.isQualityPoor());
    EXPECT_EQ(w.Count("Device Quality Poor : SDK Working Stopped."), 1u);
    firebase.DisableSDKOnLowMemory = false;
    EXPECT_FALSE(firebase.isQualityPoor());

    firebase.DisableSDKOnLowMemory = true;
    // After this and the next step the adjuster pointer is dangling, so the rest goes through the
    // manager, which must have dropped its own reference.
    engine::Object::Destroy(&adjuster->gameObject());
    w.world.Step();
    EXPECT_EQ(firebase.qualityControl(), nullptr);
    EXPECT_FALSE(firebase.isQualityPoor());
}

TEST_F(QualityTest, ASecondControllerRemovesItself) {
    engine::GameObject* second = w.world.Create("Second");
    second->AddComponent<QualityAdjuster>();
    // The duplicate is gone after one step, together with its whole game object. The first
    // controller stays registered both as the instance and with the manager.
    w.world.Step();
    EXPECT_FALSE(engine::Object::IsAlive(second));
    EXPECT_EQ(QualityAdjuster::Instance(), adjuster);
    EXPECT_EQ(FirebaseManager::Instance().qualityControl(), adjuster);
}

TEST_F(QualityTest, TheLogLineIsThrottledToEveryFifthCall) {
    // Eleven is the smallest number of calls that reaches the third line; with ten the count would
    // be 2.
    for (int i = 0; i < 11; ++i) adjuster->log("tick");
    EXPECT_EQ(w.Count("Quality Adjuster:: tick"), 3u);  // calls 0, 5 and 10
}

}  // namespace
}  // namespace perftest
