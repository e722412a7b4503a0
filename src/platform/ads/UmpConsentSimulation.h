#pragma once
// The simulated consent library, scripted by the scenario's "consent" section. Answers arrive once, on the
// worker thread.
//
// - Update answers after updateDelay: with updateError when scripted (or a network error when offline at the
//   call); otherwise the status becomes Required when formRequired, else the scripted status.
// - LoadAndShowConsentFormIfRequired: with formError when scripted, after formDelay. When the status is
//   Required the form is shown and answers after formDelay, the status then becomes the scripted one (still
//   "required" means the user left without consenting). When the status is not Required it answers at once
//   (next frame) without showing anything.
// - CanRequestAds is false until the status is settled and not Required, then the scripted canRequestAds.
// - refused: the update reports Required and the form is shown; after it the status stays Required and
//   CanRequestAds answers the scripted canRequestAds (the user declined; non-personalised ads).

#include <mutex>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/ads/IUmpConsent.h"

namespace platform {

class UmpConsentSimulation : public IUmpConsent {
public:
    UmpConsentSimulation(ServiceRuntime& runtime, const Scenario::Consent& script);
    ~UmpConsentSimulation() override;

    void Update(const UmpRequestParameters& parameters, UmpCallback onUpdated) override;
    void LoadAndShowConsentFormIfRequired(UmpCallback onDone) override;
    bool CanRequestAds() const override;
    UmpConsentStatus GetConsentStatus() const override;

private:
    void Answer(const char* call, const std::optional<UmpFormError>& error, const UmpCallback& callback);

    ServiceRuntime& runtime_;
    const Scenario::Consent script_;
    mutable std::mutex mutex_;
    UmpConsentStatus status_ = UmpConsentStatus::Unknown;
    bool canRequestAds_ = false;
};

}  // namespace platform
