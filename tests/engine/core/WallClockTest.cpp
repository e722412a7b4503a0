// The device wall clock and the ISO 8601 helpers.

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/core/WallClock.h"

using namespace engine;
using ruzo::test::TestWorld;

namespace {

// Converts between ISO 8601 text, Unix seconds and calendar fields, then checks that the wall
// clock follows game time. A table of fixed instants is run in both directions, and further tables
// cover accepted spellings and refused ones. The clock test sets an instant two seconds before
// midnight UTC and steps the world across it.
struct DateCase {
    const char* iso;
    std::int64_t unix;
    int weekday;  // 0 = Sunday
};

// The rows sit on edges: the epoch and the second before it, the leap days of 2000 and 2024, and
// 2147483648, which is one more than a signed 32-bit integer can hold.
const DateCase kDates[] = {
    {"1970-01-01T00:00:00Z", 0, 4},
    {"1969-12-31T23:59:59Z", -1, 3},
    {"2000-01-01T00:00:00Z", 946684800, 6},
    {"2000-02-29T12:00:00Z", 951825600, 2},
    {"2024-01-15T10:00:00Z", 1705312800, 1},
    {"2024-02-29T23:30:00Z", 1709249400, 4},
    {"2038-01-19T03:14:08Z", 2147483648LL, 2},
};

}  // namespace

TEST(DateTime, KnownInstantsAndWeekdaysRoundTrip) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(c.iso);
        DateTime parsed;
        ASSERT_TRUE(DateTime::ParseIso8601(c.iso, parsed));
        EXPECT_EQ(parsed.UnixSeconds(), c.unix);
        EXPECT_EQ(parsed.weekday, c.weekday);
        // This direction starts from the number rather than from the parsed value, so a parsing
        // error cannot be hidden by a matching formatting error.
        const DateTime built = DateTime::FromUnixSeconds(c.unix);
        EXPECT_EQ(built.ToIso8601(), c.iso);
        EXPECT_EQ(built.weekday, c.weekday);
    }
}

TEST(DateTime, OffsetsAndAcceptedForms) {
    struct Form {
        const char* text;
        std::int64_t unix;
        const char* canonical;
    };
    // The offset is subtracted to get UTC: 12:00 at +02:00 and 05:30 at -04:30 are both 10:00Z.
    // Output keeps the offset, writes it as hh:mm and drops fractions. A missing offset means UTC,
    // and a missing time means midnight, 36000 seconds earlier.
    const Form forms[] = {
        {"2024-01-15T12:00:00+02:00", 1705312800, "2024-01-15T12:00:00+02:00"},
        {"2024-01-15T05:30:00-0430", 1705312800, "2024-01-15T05:30:00-04:30"},
        {"2024-01-15 10:00:00.250Z", 1705312800, "2024-01-15T10:00:00Z"},
        {"2024-01-15T10:00", 1705312800, "2024-01-15T10:00:00Z"},
        {"2024-01-15T15:00:00+05", 1705312800, "2024-01-15T15:00:00+05:00"},
        {"2024-01-15", 1705276800, "2024-01-15T00:00:00Z"},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.text);
        DateTime dt;
        ASSERT_TRUE(DateTime::ParseIso8601(f.text, dt));
        EXPECT_EQ(dt.UnixSeconds(), f.unix);
        EXPECT_EQ(dt.ToIso8601(), f.canonical);
    }
}

TEST(DateTime, BadTextIsRefusedAndLeavesTheTargetAlone) {
    const char* bad[] = {"",
                         "2024",
                         "2024-1-15",
                         "2024-13-01",
                         "2023-02-29",
                         "2024-04-31",
                         "2024-01-15T24:00:00Z",
                         "2024-01-15T10:60:00Z",
                         "2024-01-15T10:00:61Z",
                         "2024-01-15T10:00:00+15:00",
                         "2024-01-15T10:00:00Zjunk",
                         "2024-01-15X10:00:00",
                         " 2024-01-15",
                         "2024-01-15T10:00:00.",
                         "abcd-ef-ghT10:00:00Z"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The value 42 is a marker: if a failed parse wrote even some of its fields, the seconds
        // would differ afterwards.
        DateTime dt = DateTime::FromUnixSeconds(42);
        EXPECT_FALSE(DateTime::ParseIso8601(text, dt));
        EXPECT_EQ(dt.UnixSeconds(), 42);
    }
}

TEST(WallClock, AdvancesWithGameTimeFromTheSetInstant) {
    TestWorld world(0.5);
    EXPECT_EQ(WallClock::UtcNow().UnixSeconds(), TestWorld::kDefaultUnixSeconds);
    EXPECT_EQ(WallClock::UtcNow().weekday, 1);
    // The arguments are UTC seconds and the local offset in minutes. Adding 120 minutes puts local
    // time on the 16th while UTC is still on the 15th.
    world.SetWallClock(1705363200 - 2, 120);  // 2024-01-15T23:59:58Z, local UTC+2
    EXPECT_EQ(WallClock::LocalNow().ToIso8601(), "2024-01-16T01:59:58+02:00");
    // Four steps of 0.5 seconds make the two seconds that are missing to midnight, so the UTC
    // weekday moves from Monday to Tuesday.
    world.Step(4);  // two seconds later: the UTC day turns
    const DateTime utc = WallClock::UtcNow();
    EXPECT_EQ(utc.ToIso8601(), "2024-01-16T00:00:00Z");
    EXPECT_EQ(utc.weekday, 2);
    EXPECT_EQ(WallClock::UtcOffsetMinutes(), 120);
    EXPECT_NEAR(WallClock::UnixTimeNow(), 1705363200.0, 1e-6);
}
