#pragma once
// The consent library that comes with AdMob. Its answers arrive on a worker thread.

#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class UmpConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct UmpFormError {
    int errorCode = 0;
    std::string message;
};

struct UmpRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

using UmpCallback = std::function<void(const std::optional<UmpFormError>& error)>;

class IUmpConsent {
public:
    virtual ~IUmpConsent() = default;

    // Consent-information update; answered once, with an error or without.
    virtual void Update(const UmpRequestParameters& parameters, UmpCallback onUpdated) = 0;
    // Loads and shows the consent form when the status is Required; answered once when the form step is over.
    virtual void LoadAndShowConsentFormIfRequired(UmpCallback onDone) = 0;
    virtual bool CanRequestAds() const = 0;
    virtual UmpConsentStatus GetConsentStatus() const = 0;
};

const char* ToString(UmpConsentStatus status);

}  // namespace platform
