/*
 * Reads Remote Config text as integer, floating-point or boolean values and converts Firebase
 * enumerations to and from names. The typed readers share one pattern: a static value gives the
 * type's zero without looking at the text, other text is trimmed and must be understood as a
 * whole, and an empty optional reports text that does not fit. Status parsing compares against the
 * names that ToString produces, so both directions use the same spelling.
 */
#include "platform/analytics/FirebaseTypes.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace platform {
namespace {
// The candidates ParseDependencyStatus tries. A status added to the enumeration but not here could
// be printed but not parsed.
constexpr FirebaseDependencyStatus kStatuses[] = {FirebaseDependencyStatus::Available,
                                                  FirebaseDependencyStatus::UnavailableDisabled,
                                                  FirebaseDependencyStatus::UnavailableInvalid,
                                                  FirebaseDependencyStatus::UnavailableMissing,
                                                  FirebaseDependencyStatus::UnavailablePermission,
                                                  FirebaseDependencyStatus::UnavailableUpdateRequired,
                                                  FirebaseDependencyStatus::UnavailableUpdating,
                                                  FirebaseDependencyStatus::UnavailableOther};

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // Text that is empty or all blanks ends here; without this check, npos would be passed to
    // substr as the start and throw.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::optional<std::int64_t> RemoteConfigValue::LongValue() const {
    if (source == Source::Static) return 0;
    std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // Rejects overflow, text with no digits and trailing characters: "42" gives 42, while "12.5"
    // stops at the dot and gives nothing.
    if (errno == ERANGE || end == t.c_str() || *end != '\0') return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<double> RemoteConfigValue::DoubleValue() const {
    if (source == Source::Static) return 0.0;
    std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    // Numbers are read in the C locale whatever the process locale is.
    std::istringstream in(t);
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    // Reaching the end of the stream proves that the whole text was used: "1.5" passes, "1.5x"
    // leaves the x unread and is refused. Values too large for a double are refused as well.
    if (in.fail() || !in.eof() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> RemoteConfigValue::BooleanValue() const {
    if (source == Source::Static) return false;
    std::string t = Trim(text);
    // Makes the comparison case-insensitive. The cast to unsigned char is needed because tolower
    // is undefined for negative values other than EOF, which non-ASCII bytes can be where char is
    // signed.
    for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on") return true;
    // Empty text counts as false here, unlike in the numeric readers, where it gives no value.
    // Other text, such as "2", has no boolean meaning.
    if (t == "0" || t == "false" || t == "f" || t == "no" || t == "n" || t == "off" || t.empty())
        return false;
    return std::nullopt;
}

const char* ToString(FirebaseDependencyStatus status) {
    switch (status) {
        case FirebaseDependencyStatus::Available:
            return "Available";
        case FirebaseDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case FirebaseDependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case FirebaseDependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case FirebaseDependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case FirebaseDependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case FirebaseDependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case FirebaseDependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

// The match is exact and case-sensitive, with no trimming. When nothing matches, out is left
// untouched, so a caller can preset a fallback.
bool ParseDependencyStatus(const std::string& text, FirebaseDependencyStatus& out) {
    for (auto s : kStatuses) {
        if (text == ToString(s)) {
            out = s;
            return true;
        }
    }
    return false;
}

const char* ToString(FirebaseConsentType type) {
    switch (type) {
        case FirebaseConsentType::AnalyticsStorage:
            return "analyticsStorage";
        case FirebaseConsentType::AdStorage:
            return "adStorage";
        case FirebaseConsentType::AdUserData:
            return "adUserData";
        case FirebaseConsentType::AdPersonalization:
            return "adPersonalization";
    }
    return "unknown";
}

const char* ToString(FirebaseTaskOutcome outcome) {
    switch (outcome) {
        case FirebaseTaskOutcome::Succeeded:
            return "succeeded";
        case FirebaseTaskOutcome::Failed:
            return "failed";
        case FirebaseTaskOutcome::Cancelled:
            return "cancelled";
    }
    // A value outside the enumeration reads as a failure, not as success.
    return "failed";
}

}  // namespace platform
