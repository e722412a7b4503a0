#pragma once
// DailyRewardSave: the daily-reward calendar in the preference store as one plain record, and the only code
// that names its keys and reads or writes its time format.
//
// Keys (a missing key reads as the default shown), for a calendar of `days` cards:
//   "CurrentDay"       int     CurrentDay, 0: the 0-based card to claim next (not checked here)
//   "NextRewardTime"   string  NextRewardTime: when that card becomes claimable, as written (see below);
//                              absent before the first claim
//   "RewardAvailable"  int     RewardAvailable, 0: 1 when the card was claimable at the last save
//   "Claimed_<i>"      int     claimed[i], 0: 1 when card i shows its claimed mark, for i in 0..days-1
//
// The time is a signed 64-bit integer in decimal: bit 63 set (the local-time marker) and the low 62 bits the
// instant in UTC as 100-nanosecond ticks since 0001-01-01T00:00:00. DecodeTime accepts that and the same
// ticks with the UTC marker (bit 62) or none, and answers nullopt for anything else (not a whole decimal
// number, or ticks past 9999-12-31): a caller treats such a value as absent. Nothing here throws.
//
// Load reads every key and never judges a value; Save writes all of them (the claimed marks as 1 or 0, the
// time only when present) and saves the store. Main thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DailyRewardSave {
    static constexpr const char* kCurrentDay = "CurrentDay";
    static constexpr const char* kNextRewardTime = "NextRewardTime";
    static constexpr const char* kRewardAvailable = "RewardAvailable";

    int CurrentDay = 0;
    std::optional<std::string> NextRewardTime;
    int RewardAvailable = 0;
    std::vector<bool> claimed;  // one entry per card asked for at Load

    bool operator==(const DailyRewardSave&) const = default;

    static DailyRewardSave Load(std::size_t days);
    // False when the store could not be written (it logs that and keeps the changes for its next save).
    bool Save() const;

    static std::string ClaimedKey(std::size_t day);  // "Claimed_2"

    // Ticks of the instant `unixSeconds` (seconds since 1970-01-01T00:00:00Z, clamped into the ticks' range).
    static std::int64_t TicksFromUnixSeconds(double unixSeconds);
    static double UnixSecondsFromTicks(std::int64_t ticks);
    // The stored text of an instant given in ticks: the local-time marker and the ticks, in decimal.
    static std::string EncodeTime(std::int64_t ticks);
    // The ticks of a stored text, or nullopt when it is not a valid value.
    static std::optional<std::int64_t> DecodeTime(std::string_view text);

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01T00:00:00Z
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31T23:59:59.9999999
};
