#pragma once
// The simulated outside world of one run, read from a scenario file (LoadScenario). Every member has the
// default that a key missing from the file takes; assets/scenarios/README.md lists them. Delays are engine
// seconds; an empty Delay means that service never answers.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/IUmpConsent.h"
#include "platform/analytics/FirebaseTypes.h"
#include "platform/store/INotificationService.h"
#include "platform/store/IReviewService.h"
#include "platform/store/UpdateTypes.h"

namespace platform {

enum class DevicePlatform { Android, Linux };

// What a full-screen or banner unit of AdMob does when it is loaded and shown.
struct AdmobUnitScript {
    bool fill = true;
    std::optional<double> loadDelay = 1.0;
    std::string loadError = "No fill";
    bool showOk = true;
    std::string showError;
    std::optional<double> duration = 5.0;  // empty: the ad never closes by itself
    bool reward = true;
    std::int64_t revenueMicros = 1500;
    std::string currency = "USD";
    bool paidBeforeClose = true;
    bool click = false;
};

struct MaxUnitScript {
    bool fill = true;
    std::optional<double> loadDelay = 1.0;
    std::string loadError = "No Fill";
    bool showOk = true;
    std::string showError = "Failed to display ad";
    std::optional<double> duration = 5.0;
    bool reward = true;
    double revenue = 0.0015;
    std::string network = "AppLovin";
    bool paidBeforeClose = true;
    bool click = false;
};

struct Scenario {
    struct Clock {
        std::string start = "2026-12-25T10:00:00Z";
        std::int64_t startUnixSeconds = 1798192800;  // the instant of `start`
        int utcOffsetMinutes = 0;
    };
    struct DeviceChange {
        double at = 0.0;
        std::optional<int> freeMemoryMB;
        std::optional<double> batteryLevel;
        std::optional<bool> charging;
        std::optional<double> temperatureC;
    };
    struct Device {
        DevicePlatform platform = DevicePlatform::Android;
        int totalMemoryMB = 4096;
        int freeMemoryMB = 2500;
        int heapUsedMB = 200;
        double batteryLevel = 0.8;
        bool charging = false;
        double temperatureC = 30.0;
        bool failReadings = false;
        int screenWidthDp = 732;
        std::vector<double> lowMemoryAt;
        std::vector<DeviceChange> changes;  // sorted by time
    };
    struct ReachabilityChange {
        double at = 0.0;
        bool reachable = true;
    };
    struct Network {
        bool reachable = true;
        std::vector<ReachabilityChange> changes;  // sorted by time
    };
    struct FocusChange {
        double at = 0.0;
        bool focused = true;
    };
    struct App {
        std::vector<FocusChange> focus;  // sorted by time
    };
    struct AgeSignals {
        std::string answer = "VERIFIED";
        std::optional<double> delay = 0.2;
    };
    struct Consent {
        UmpConsentStatus status = UmpConsentStatus::Obtained;
        bool canRequestAds = true;
        bool formRequired = false;
        // The user declines the form: it is required and shown, the status stays Required afterwards and
        // ads may still be requested (canRequestAds; non-personalised ads).
        bool refused = false;
        std::optional<double> updateDelay = 0.5;
        std::optional<double> formDelay = 1.0;
        std::optional<std::string> updateError;
        std::optional<std::string> formError;
    };
    struct RemoteConfig {
        std::map<std::string, std::string> values;  // objects and arrays are kept as compact JSON text
        FirebaseTaskOutcome fetch = FirebaseTaskOutcome::Succeeded;
        std::optional<double> fetchDelay = 0.5;
        FirebaseTaskOutcome activate = FirebaseTaskOutcome::Succeeded;
        std::optional<double> activateDelay = 0.1;
    };
    struct Firebase {
        FirebaseDependencyStatus dependencyStatus = FirebaseDependencyStatus::Available;
        std::optional<double> dependencyDelay = 0.3;
        bool remoteConfigMissing = false;
        RemoteConfig remoteConfig;
        std::optional<double> messagingTokenDelay = 1.0;
    };
    struct ByteBrew {
        std::optional<double> initDelay = 0.5;
        std::optional<double> remoteConfigDelay = 1.0;
    };
    struct SolarEngine {
        int initCode = 0;
        std::optional<double> initDelay = 0.5;
        std::optional<double> attributionDelay = 2.0;
    };
    struct Admob {
        bool initOk = true;
        std::optional<double> initDelay = 0.4;
        AdmobUnitScript anyUnit;                       // "*"
        std::map<std::string, AdmobUnitScript> units;  // by ad unit id, built on top of "*"
        const AdmobUnitScript& Unit(const std::string& adUnitId) const;
    };
    struct Max {
        bool initOk = true;
        std::optional<double> initDelay = 0.4;
        MaxUnitScript anyUnit;
        std::map<std::string, MaxUnitScript> units;
        const MaxUnitScript& Unit(const std::string& adUnitId) const;
    };
    struct Review {
        ReviewErrorCode request = ReviewErrorCode::NoError;
        ReviewErrorCode launch = ReviewErrorCode::NoError;
        std::optional<double> requestDelay = 0.5;
        std::optional<double> launchDelay = 1.0;
    };
    struct Update {
        bool available = false;
        AppUpdateErrorCode check = AppUpdateErrorCode::NoError;
        AppUpdateErrorCode start = AppUpdateErrorCode::NoError;
        AppUpdateErrorCode complete = AppUpdateErrorCode::NoError;
        int stalenessDays = 3;
        int priority = 0;
        std::optional<double> checkDelay = 0.5;
        double downloadSeconds = 3.0;
    };
    struct Notifications {
        PermissionStatus permission = PermissionStatus::Granted;
        std::optional<double> permissionDelay = 0.5;
    };
    struct Pref {
        enum class Type { Int, Float, String };
        std::string key;
        Type type = Type::Int;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };

    int version = 1;
    Clock clock;
    Device device;
    Network network;
    App app;
    AgeSignals ageSignals;
    Consent consent;
    Firebase firebase;
    ByteBrew byteBrew;
    SolarEngine solarEngine;
    Admob admob;
    Max max;
    Review review;
    Update update;
    Notifications notifications;
    std::vector<Pref> prefs;  // in file order
};

}  // namespace platform
