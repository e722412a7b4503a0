/*
 * Converts between calendar fields and seconds since 1970-01-01, and writes and reads ISO 8601
 * text. Both conversions go through a whole day number: UnixSeconds gets it from DaysFromCivil and
 * takes the offset out, while FromUnixSeconds adds the offset first and splits the local day with
 * CivilFromDays. ParseIso8601 moves a Cursor over the text and checks the date and time ranges
 * once the whole text has been read.
 */
#include "engine/core/DateTime.h"

#include <cstdio>

namespace engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (after H. Hinnant's public-domain
// chrono algorithms).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, which puts the leap day last, so January and February belong
    // to the year before. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
    // 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0. For day number 0, doy is 306 and mp is 1532 / 153 = 10,
    // which gives day 1, month 1 and a year one higher than the March-based one.
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Rounds down where C++ division rounds toward zero. FloorDiv(-1, 86400) is -1, so the second
// before the epoch lands on the previous day at 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int WeekdayOf(std::int64_t days) {
    // Day 0 gives 4, a Thursday. Adding 7 keeps the sum positive for earlier dates: day -1 gives
    // 10 % 7 = 3.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

struct Cursor {
    std::string_view text;
    std::size_t pos = 0;
    bool AtEnd() const { return pos >= text.size(); }
    bool Peek(char c) const { return !AtEnd() && text[pos] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++pos;
        return true;
    }
    // Consumes exactly `count` digits or nothing: on failure neither `pos` nor `out` changes, so a
    // caller can try for one more digit and go on from the same place.
    bool Digits(int count, int& out) {
        if (pos + static_cast<std::size_t>(count) > text.size()) return false;
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const char c = text[pos + static_cast<std::size_t>(i)];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        pos += static_cast<std::size_t>(count);
        out = v;
        return true;
    }
};

}  // namespace

bool DateTime::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

std::int64_t DateTime::DaysSinceEpoch() const {
    return DaysFromCivil(year, month, day);
}

std::int64_t DateTime::UnixSeconds() const {
    return DaysSinceEpoch() * 86400 + hour * 3600 + minute * 60 + second -
           static_cast<std::int64_t>(utcOffsetMinutes) * 60;
}

DateTime DateTime::FromUnixSeconds(std::int64_t unixSeconds, int offsetMinutes) {
    const std::int64_t local = unixSeconds + static_cast<std::int64_t>(offsetMinutes) * 60;
    const std::int64_t days = FloorDiv(local, 86400);
    const std::int64_t secs = local - days * 86400;
    DateTime dt;
    CivilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>((secs % 3600) / 60);
    dt.second = static_cast<int>(secs % 60);
    dt.weekday = WeekdayOf(days);
    dt.utcOffsetMinutes = offsetMinutes;
    return dt;
}

std::string DateTime::ToIso8601() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    std::string out(buf);
    if (utcOffsetMinutes == 0) return out + "Z";
    // The sign is printed apart from the digits, so -90 minutes becomes -01:30.
    const int a = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", utcOffsetMinutes < 0 ? '-' : '+', a / 60, a % 60);
    return out + buf;
}

bool DateTime::ParseIso8601(std::string_view text, DateTime& out) {
    Cursor c{text};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!c.Digits(4, y) || !c.Take('-') || !c.Digits(2, mo) || !c.Take('-') || !c.Digits(2, d)) return false;
    int offset = 0;
    if (!c.AtEnd()) {
        if (!(c.Take('T') || c.Take('t') || c.Take(' '))) return false;
        if (!c.Digits(2, h) || !c.Take(':') || !c.Digits(2, mi)) return false;
        if (c.Take(':')) {
            if (!c.Digits(2, s)) return false;
            if (c.Take('.') || c.Take(',')) {
                int digit = 0;
                if (!c.Digits(1, digit)) return false;
                // Further fraction digits are read and dropped, since the result holds whole
                // seconds.
                while (c.Digits(1, digit)) {
                }
            }
        }
        if (c.Take('Z') || c.Take('z')) {
        } else if (c.Peek('+') || c.Peek('-')) {
            // Consumes whichever sign is there; the comma expression takes the '+' and yields 1.
            const int sign = c.Take('-') ? -1 : (c.Take('+'), 1);
            int oh = 0, om = 0;
            if (!c.Digits(2, oh)) return false;
            if (c.Take(':')) {
                if (!c.Digits(2, om)) return false;
            } else if (!c.AtEnd()) {
                if (!c.Digits(2, om)) return false;
            }
            if (oh > 14 || om > 59) return false;
            offset = sign * (oh * 60 + om);
        }
        if (!c.AtEnd()) return false;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return false;
    DateTime dt;
    dt.year = y;
    dt.month = mo;
    dt.day = d;
    dt.hour = h;
    dt.minute = mi;
    dt.second = s;
    dt.utcOffsetMinutes = offset;
    // The weekday is worked out from the local date, as the text does not carry one.
    dt.weekday = WeekdayOf(dt.DaysSinceEpoch());
    out = dt;
    return true;
}

}  // namespace engine
