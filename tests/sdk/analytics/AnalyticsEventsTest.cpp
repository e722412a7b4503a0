// Game events: the poor-device gate, the ByteBrew forwarding, readiness, parameter typing, level
// progression, power-ups and the time-of-day event.

#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "AnalyticsWorld.h"
#include "engine/core/DateTime.h"

namespace analyticstest {
namespace {

class EventsTest : public ::testing::Test {
protected:
    // Opens both routes by hand: Firebase is marked usable without running its start-up, and
    // ByteBrew gets a recording fake. Tests that need a closed route close it themselves.
    EventsTest() {
        w.manager().SetByteBrewBridge(&byteBrew);
        w.manager()._FirebaseOkToUse = true;
    }
    // byteBrew is declared after w and so destroyed before it; the manager must let go of the
    // pointer first.
    ~EventsTest() override { w.manager().SetByteBrewBridge(nullptr); }

    AnalyticsWorld w;
    FakeByteBrew byteBrew;
};

TEST_F(EventsTest, TheGateClosesOnlyWhenTheControllerIsOnTheSwitchIsSetAndTheDeviceIsPoor) {
    FakeQuality quality;
    w.manager().SetQualityControl(&quality);
    // Walks through all eight combinations: bit 0 is the controller, bit 1 the switch, bit 2 the
    // poor device. Only 7, with all three set, closes the gate. With 5, for example, the
    // controller is on and the device poor, but the switch is off and events still flow.
    for (int bits = 0; bits < 8; ++bits) {
        quality.enabled = bits & 1;
        w.manager().DisableSDKOnLowMemory = bits & 2;
        quality.poor = bits & 4;
        const bool closed = bits == 7;
        w.firebase.events.clear();
        byteBrew.calls.clear();

        EXPECT_EQ(w.manager().isQualityPoor(), closed) << bits;
        w.manager().logEvent("E");
        w.manager().logEventWithIntValueParameter("I", "p", 1);
        w.manager().LogEventWithStringValueParameter("S", "p", "v");
        w.manager().logEventWithParameter("P", {{"p", 1}});
        w.manager().logLevelProgression(LevelStatus::LevelStart, LevelType::Classic, 1,
                                        LevelFailReason::NotApplicable);
        w.manager().logPowerUpUsage(PowerUpNames::PowerUp1, "Boost");
        // Six calls give six Firebase events but only five ByteBrew calls, because
        // logEventWithParameter goes to Firebase alone. With the gate closed both must stay empty.
        EXPECT_EQ(w.firebase.events.size(), closed ? 0u : 6u) << bits;
        EXPECT_EQ(byteBrew.calls.size(), closed ? 0u : 5u) << bits;
    }
    EXPECT_GE(w.Count("Device Quality Poor : SDK Working Stopped."), 1u);
    // quality is local to this test and dies before the world does, so the manager must not keep
    // its address.
    w.manager().SetQualityControl(nullptr);
}

TEST_F(EventsTest, WhileFirebaseIsNotReadyEventsGoToByteBrewOnly) {
    w.manager()._FirebaseOkToUse = false;
    w.manager().logEvent("E");
    w.manager().logEventWithIntValueParameter("I", "count", 3);
    w.manager().LogEventWithStringValueParameter("S", "who", "rex");
    EXPECT_TRUE(w.firebase.events.empty());
    EXPECT_EQ(byteBrew.calls, (std::vector<std::string>{"logEvent:E", "logCustomEvent:I:count=3",
                                                        "logCustomEvent:S:who=rex"}));
    // One warning for each of the three calls: the events are not kept for Firebase, and ByteBrew
    // gets them regardless.
    EXPECT_EQ(w.Count("[Firebase] Firebase is not ready for analytics logging."), 3u);
}

// An empty name or an empty text removes the parameter, never the event: one event is still sent,
// with no parameters. A number has no empty form, so for integers only the name matters.
TEST_F(EventsTest, OneParameterEventsDropAnEmptyParameter) {
    const struct {
        const char* name;
        std::function<void(FirebaseManager&)> send;
        std::size_t parameters;
    } cases[] = {
        {"IntNamed", [](FirebaseManager& m) { m.logEventWithIntValueParameter("E", "Seconds", 4); }, 1},
        {"IntUnnamed", [](FirebaseManager& m) { m.logEventWithIntValueParameter("E", "", 4); }, 0},
        {"StringNamed", [](FirebaseManager& m) { m.LogEventWithStringValueParameter("E", "Version", "7.1"); },
         1},
        {"StringUnnamed", [](FirebaseManager& m) { m.LogEventWithStringValueParameter("E", "", "7.1"); }, 0},
        {"StringEmpty", [](FirebaseManager& m) { m.LogEventWithStringValueParameter("E", "Version", ""); },
         0},
    };
    for (const auto& c : cases) {
        w.firebase.events.clear();
        c.send(w.manager());
        ASSERT_EQ(w.firebase.events.size(), 1u) << c.name;
        EXPECT_EQ(w.firebase.events[0].parameters.size(), c.parameters) << c.name;
    }
    w.firebase.events.clear();
    w.manager().logEventWithIntValueParameter("SDKStartTime", "Seconds", 4);
    // std::get throws if the value is held as another type, so this also checks that the int
    // arrives as a 64-bit integer and not as text.
    EXPECT_EQ(std::get<std::int64_t>(w.firebase.events[0].parameters[0].value), 4);
}

// ---------------------------------------------------------------- parameter typing

TEST_F(EventsTest, ParametersAreTypedByTheirValue) {
    using Value = std::variant<std::string, std::int64_t, double>;
    engine::DateTime date;
    engine::DateTime::ParseIso8601("2024-03-09T14:05:00Z", date);
    // Integers of both widths become int64, with 5,000,000,000 showing that nothing is cut to 32
    // bits. Booleans become 1 or 0 and a float widens to double; 0.5 is exact in binary, so it can
    // be compared for equality. The rest is sent as text with a warning, a null as "null".
    const struct {
        const char* name;
        AnalyticsValue value;
        Value expected;
        bool warned;
    } cases[] = {
        {"String", AnalyticsValue("rex"), std::string("rex"), false},
        {"Literal", "bat", std::string("bat"), false},
        {"Int32", 42, std::int64_t{42}, false},
        {"Int64", std::int64_t{5'000'000'000}, std::int64_t{5'000'000'000}, false},
        {"Double", 2.5, 2.5, false},
        {"Float", 0.5f, 0.5, false},
        {"True", true, std::int64_t{1}, false},
        {"False", false, std::int64_t{0}, false},
        {"Unsigned", 7u, std::string("7"), true},
        {"Date", date, std::string("2024-03-09T14:05:00Z"), true},
        {"Null", AnalyticsValue(), std::string("null"), true},
        {"NullText", static_cast<const char*>(nullptr), std::string("null"), true},
    };
    EventParameters parameters;
    for (const auto& c : cases) parameters.emplace_back(c.name, c.value);

    w.manager().logEventWithParameter("Typed", parameters);

    ASSERT_EQ(w.firebase.events.size(), 1u);
    const auto& sent = w.firebase.events[0].parameters;
    ASSERT_EQ(sent.size(), std::size(cases));
    std::size_t warnings = 0;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].name, cases[i].name) << "parameters keep their order";
        // Two variants are equal only if they hold the same type, so an integer 1 sent as the
        // double 1.0 or as the text "1" would fail here.
        EXPECT_EQ(sent[i].value, cases[i].expected) << cases[i].name;
        if (cases[i].warned) {
            ++warnings;
            // The quotes around the name matter: without them the search for Null would also find
            // the warning about NullText.
            EXPECT_EQ(w.Count(std::string("[FirebaseHelper] Parameter '") + cases[i].name +
                              "' has unsupported type"),
                      1u)
                << cases[i].name;
        }
    }
    // The total must match as well, which shows that none of the supported types caused a warning.
    EXPECT_EQ(w.Count("has unsupported type"), warnings);
    EXPECT_TRUE(byteBrew.calls.empty()) << "events with a parameter set are Firebase only";
}

// ---------------------------------------------------------------- level progression and power-ups

TEST_F(EventsTest, LevelProgressionSendsTheStatusEventAndRemembersTheLevel) {
    w.sdk->UserDayPlayingTheGame = 3;
    w.manager().logLevelProgression(LevelStatus::LevelFailed, LevelType::Boss, 12,
                                    LevelFailReason::OutOfHealth);

    ASSERT_EQ(w.firebase.events.size(), 1u);
    const auto& e = w.firebase.events[0];
    EXPECT_EQ(e.name, "LevelFailed");
    using P = platform::AnalyticsParameter;
    ASSERT_EQ(e.parameters.size(), 4u);
    // The level number is sent as an integer but the day as text, and the variant comparison below
    // tells the two apart.
    const P expected[] = {{"LevelType", std::string("Boss")},
                          {"LevelNo", std::int64_t{12}},
                          {"LevelFailReason", std::string("OutOfHealth")},
                          {"CurrentDay", std::string("3")}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(e.parameters[i].name, expected[i].name);
        EXPECT_EQ(e.parameters[i].value, expected[i].value);
    }
    EXPECT_EQ(w.manager().currentLevelNumber, 12);
    EXPECT_EQ(w.manager().currentLevelType, "Boss");
    EXPECT_EQ(w.manager().currentLevelStatus, "LevelFailed");
    EXPECT_EQ(byteBrew.calls,
              std::vector<std::string>{"logLevelProgression:LevelFailed:Boss:12:OutOfHealth"});
    EXPECT_EQ(w.Count("ProgressionEvent::LevelFailed:Boss:12: OutOfHealth"), 1u);

    // A value from a game table outside the enumeration is named by its number.
    w.manager().logLevelProgression(static_cast<LevelStatus>(42), static_cast<LevelType>(-1), 1,
                                    LevelFailReason::NotApplicable);
    // Neither cast value has a name, so the number itself becomes the event name "42" and the
    // remembered level type "-1".
    EXPECT_EQ(w.firebase.events.back().name, "42");
    EXPECT_EQ(w.manager().currentLevelType, "-1");

    // The SDK's own switch keeps progression events off Firebase (ByteBrew still gets them).
    w.sdk->enableFirebaseLogs = false;
    w.manager().logLevelProgression(LevelStatus::LevelComplete, LevelType::Classic, 13,
                                    LevelFailReason::NotApplicable);
    // Three progressions have been logged by now. The last one reached ByteBrew only, so Firebase
    // stays at two.
    EXPECT_EQ(w.firebase.events.size(), 2u);
    EXPECT_EQ(byteBrew.calls.size(), 3u);
}

TEST_F(EventsTest, PowerUpUsageCarriesTheCurrentLevel) {
    w.manager().logLevelProgression(LevelStatus::LevelStart, LevelType::Puzzle, 4,
                                    LevelFailReason::NotApplicable);
    // The progression is logged just to set the current level; its own event is cleared away so
    // that the power-up event is the only one left. Level type Puzzle and number 4 are not passed
    // to logPowerUpUsage but come from what the manager remembered.
    w.firebase.events.clear();
    w.manager().logPowerUpUsage(PowerUpNames::PowerUp3, "Roar");
    ASSERT_EQ(w.firebase.events.size(), 1u);
    const auto& e = w.firebase.events[0];
    EXPECT_EQ(e.name, "PowerUpUsed");
    ASSERT_EQ(e.parameters.size(), 4u);
    EXPECT_EQ(e.parameters[0].value,
              (std::variant<std::string, std::int64_t, double>(std::string("Puzzle"))));
    EXPECT_EQ(e.parameters[1].value, (std::variant<std::string, std::int64_t, double>(std::int64_t{4})));
    EXPECT_EQ(e.parameters[2].value,
              (std::variant<std::string, std::int64_t, double>(std::string("PowerUp3"))));
    EXPECT_EQ(e.parameters[3].value, (std::variant<std::string, std::int64_t, double>(std::string("Roar"))));
    EXPECT_EQ(byteBrew.calls.back(), "logPowerUpUsage:PowerUp3:Roar");
    EXPECT_EQ(w.Count("PowerUp Used::: PowerUp3 ::: Roar LevelNo: 4, LevelType: Puzzle"), 1u);
}

TEST_F(EventsTest, TheFacadeForwardsProgressionAndPowerUpsByNumber) {
    // Plain numbers map to the enumerations counting from zero: status 2 is LevelComplete, type 1
    // is Boss and reason 0 is NotApplicable. In the next call power-up 9 is therefore PowerUp10,
    // not PowerUp9.
    w.sdk->logLevelProgression(2, 1, 5, 0);
    w.sdk->logPowerUpUsage(9, "Shield");
    ASSERT_EQ(w.firebase.events.size(), 2u);
    EXPECT_EQ(w.firebase.events[0].name, "LevelComplete");
    EXPECT_EQ(w.firebase.events[1].name, "PowerUpUsed");
    EXPECT_EQ(byteBrew.calls,
              (std::vector<std::string>{"logLevelProgression:LevelComplete:Boss:5:NotApplicable",
                                        "logPowerUpUsage:PowerUp10:Shield"}));
}

// ---------------------------------------------------------------- time of day

TEST(TimeOfDayTest, EveryHourFallsInItsThreeHourSlot) {
    const char* const slots[] = {"12_03_AM", "03_06_AM", "06_09_AM", "09_12_AM",
                                 "12_03_PM", "03_06_PM", "06_09_PM", "09_12_PM"};
    for (int hour = 0; hour < 24; ++hour) {
        // Integer division picks the slot: hours 12, 13 and 14 all give 4, "12_03_PM", and 15
        // starts the next slot. Running through all 24 hours covers both edges of each slot.
        EXPECT_EQ(FirebaseManager::TimeOfDaySlot(hour), slots[hour / 3]) << hour;
    }
}

TEST_F(EventsTest, TheTimeOfDayEventUsesTheLocalHour) {
    const struct {
        std::int64_t utc;
        int offset;
        const char* event;
    } cases[] = {
        {MondayPlus(0, 0), 0, "TimeOfTheDay_GameStart_12_03_AM"},
        {MondayPlus(0, 9), 0, "TimeOfTheDay_GameStart_09_12_AM"},
        {MondayPlus(0, 12), 0, "TimeOfTheDay_GameStart_12_03_PM"},
        {MondayPlus(0, 23), 0, "TimeOfTheDay_GameStart_09_12_PM"},
        {MondayPlus(0, 23) + 59 * 60, 0, "TimeOfTheDay_GameStart_09_12_PM"},
        {MondayPlus(1, 0), 0, "TimeOfTheDay_GameStart_12_03_AM"},
        {MondayPlus(0, 22) + 30 * 60, 120, "TimeOfTheDay_GameStart_12_03_AM"},  // 00:30 local
    };
    for (const auto& c : cases) {
        // The first value is UTC in seconds, the second the local offset in minutes. In the last
        // case 22:30 UTC plus 120 minutes is 00:30 on the next day, so the slot is 12_03_AM; using
        // the UTC hour would give 09_12_PM.
        w.world.SetWallClock(c.utc, c.offset);
        w.firebase.events.clear();
        w.manager().LogGameStartTimeOfTheDay();
        ASSERT_EQ(w.firebase.events.size(), 1u);
        EXPECT_EQ(w.firebase.events[0].name, c.event);
    }
}

}  // namespace
}  // namespace analyticstest
