#pragma once
// Plain records of the Firebase interface (IFirebase).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace platform {

enum class FirebaseDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};

// One analytics parameter: a string, an integer or a floating-point value.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

enum class FirebaseConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class FirebaseConsentStatus { Granted, Denied };

// How an asynchronous Firebase task ended.
enum class FirebaseTaskOutcome { Succeeded, Failed, Cancelled };

struct FirebaseTaskResult {
    FirebaseTaskOutcome outcome = FirebaseTaskOutcome::Succeeded;
    std::string error;  // empty on success
};

// A default handed to Remote Config.
using RemoteConfigDefault = std::variant<std::string, std::int64_t, double, bool>;

// A Remote Config value as text with typed readings. A key that has neither an active remote value nor a
// default reads as the static value: "" / 0 / false.
struct RemoteConfigValue {
    enum class Source { Static, Default, Remote };
    std::string text;
    Source source = Source::Static;

    const std::string& StringValue() const { return text; }
    // Empty when the text is not of that type (the caller decides the fallback).
    std::optional<std::int64_t> LongValue() const;
    std::optional<double> DoubleValue() const;
    std::optional<bool> BooleanValue() const;
};

const char* ToString(FirebaseDependencyStatus status);
bool ParseDependencyStatus(const std::string& text, FirebaseDependencyStatus& out);
const char* ToString(FirebaseConsentType type);
const char* ToString(FirebaseTaskOutcome outcome);

}  // namespace platform
