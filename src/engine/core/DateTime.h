#pragma once
// DateTime: a calendar date and time of day with its offset from UTC, as the device's wall clock reports it
// (WallClock.h). Proleptic Gregorian calendar, whole seconds.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1970;
    int month = 1;             // 1..12
    int day = 1;               // 1..31
    int hour = 0;              // 0..23
    int minute = 0;            // 0..59
    int second = 0;            // 0..59
    int weekday = 4;           // 0 = Sunday .. 6 = Saturday (1970-01-01 was a Thursday)
    int utcOffsetMinutes = 0;  // the fields above are local time at this offset

    // The instant as seconds since 1970-01-01T00:00:00Z (the offset is taken out).
    std::int64_t UnixSeconds() const;
    // Days since 1970-01-01 of the local date.
    std::int64_t DaysSinceEpoch() const;

    // The instant `unixSeconds` seen at `utcOffsetMinutes`.
    static DateTime FromUnixSeconds(std::int64_t unixSeconds, int utcOffsetMinutes = 0);
    DateTime AddSeconds(std::int64_t seconds) const {
        return FromUnixSeconds(UnixSeconds() + seconds, utcOffsetMinutes);
    }
    DateTime AddDays(int days) const { return AddSeconds(static_cast<std::int64_t>(days) * 86400); }

    // "2024-03-09T14:05:00Z", or with the offset "2024-03-09T16:05:00+02:00".
    std::string ToIso8601() const;
    // Reads "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS[.fff]]" (T or a space) with an optional "Z", "+HH:MM",
    // "+HHMM" or "+HH" offset (none means UTC). Returns false and leaves `out` unchanged on anything else,
    // including impossible dates and times (2023-02-29, 24:00).
    static bool ParseIso8601(std::string_view text, DateTime& out);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

    // Same instant (offsets may differ).
    bool operator==(const DateTime& other) const { return UnixSeconds() == other.UnixSeconds(); }
    bool operator<(const DateTime& other) const { return UnixSeconds() < other.UnixSeconds(); }
};

}  // namespace engine
