/*
 * Copies the calendar record between the preference store and plain fields, and converts its time
 * between Unix seconds, ticks and stored text. Writing a time takes TicksFromUnixSeconds and then
 * EncodeTime; reading one back takes DecodeTime and then UnixSecondsFromTicks. Load passes values
 * on unchecked, so a stored time has to go through DecodeTime before use.
 */
#include "frontend/DailyRewardSave.h"

#include <charconv>
#include <cmath>

#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kLocalMarker = std::uint64_t{1} << 63;
}  // namespace

std::string DailyRewardSave::ClaimedKey(std::size_t day) {
    return "Claimed_" + std::to_string(day);
}

DailyRewardSave DailyRewardSave::Load(std::size_t days) {
    DailyRewardSave save;
    save.CurrentDay = PlayerPrefs::GetInt(kCurrentDay, 0);
    // HasKey keeps a time that was never stored (nullopt) apart from a stored text, even an empty
    // one.
    if (PlayerPrefs::HasKey(kNextRewardTime))
        save.NextRewardTime = PlayerPrefs::GetString(kNextRewardTime, "");
    save.RewardAvailable = PlayerPrefs::GetInt(kRewardAvailable, 0);
    save.claimed.resize(days);
    for (std::size_t i = 0; i < days; ++i) save.claimed[i] = PlayerPrefs::GetInt(ClaimedKey(i), 0) == 1;
    return save;
}

bool DailyRewardSave::Save() const {
    PlayerPrefs::SetInt(kCurrentDay, CurrentDay);
    if (NextRewardTime) PlayerPrefs::SetString(kNextRewardTime, *NextRewardTime);
    PlayerPrefs::SetInt(kRewardAvailable, RewardAvailable);
    for (std::size_t i = 0; i < claimed.size(); ++i) PlayerPrefs::SetInt(ClaimedKey(i), claimed[i] ? 1 : 0);
    return PlayerPrefs::Save();
}

std::int64_t DailyRewardSave::TicksFromUnixSeconds(double unixSeconds) {
    // NaN would slip past both range checks below and reach llround, so it becomes the 1970 epoch
    // here.
    if (std::isnan(unixSeconds)) return kUnixEpochTicks;
    const double ticks =
        static_cast<double>(kUnixEpochTicks) + unixSeconds * static_cast<double>(kTicksPerSecond);
    if (ticks <= 0.0) return 0;
    if (ticks >= static_cast<double>(kMaxTicks)) return kMaxTicks;
    return static_cast<std::int64_t>(std::llround(ticks));
}

double DailyRewardSave::UnixSecondsFromTicks(std::int64_t ticks) {
    return static_cast<double>(ticks - kUnixEpochTicks) / static_cast<double>(kTicksPerSecond);
}

std::string DailyRewardSave::EncodeTime(std::int64_t ticks) {
    if (ticks < 0) ticks = 0;
    if (ticks > kMaxTicks) ticks = kMaxTicks;
    // Bit 63 is the sign bit, so the text is a negative number: the 1970 epoch is written as
    // -8602016068854775808.
    const std::uint64_t bits = static_cast<std::uint64_t>(ticks) | kLocalMarker;
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<std::int64_t> DailyRewardSave::DecodeTime(std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no leading space or plus sign, and the end check rejects trailing
    // characters, as in "12x".
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (ticks > kMaxTicks) return std::nullopt;
    return ticks;
}
