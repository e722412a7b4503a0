/*
 * Answers consent requests from a script and keeps the resulting status and ad permission for
 * later queries. The update and the form call post tasks to the worker thread; these change both
 * fields under the mutex, then go through Answer, which logs and calls back. The form call looks
 * at the status when it is made, so an update has to have answered first for it to find Required.
 */
#include "platform/ads/UmpConsentSimulation.h"

namespace platform {

UmpConsentSimulation::UmpConsentSimulation(ServiceRuntime& runtime, const Scenario::Consent& script)
    : runtime_(runtime), script_(script) {}

UmpConsentSimulation::~UmpConsentSimulation() {
    // Posted tasks capture this, so they are cancelled by owner before the members are destroyed.
    runtime_.CancelOwner(this);
}

// Holds the mutex only to copy the state for the log and releases it before the callback, so the
// callback may query this object. Callers must not hold the mutex, which is not recursive.
void UmpConsentSimulation::Answer(const char* call, const std::optional<UmpFormError>& error,
                                  const UmpCallback& callback) {
    Args a =
        error ? Args{{"errorCode", error->errorCode}, {"message", error->message}} : Args{{"error", nullptr}};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a["status"] = ToString(status_);
        a["canRequestAds"] = canRequestAds_;
    }
    runtime_.log().Write("ump", call, a);
    if (callback) callback(error);
}

void UmpConsentSimulation::Update(const UmpRequestParameters& parameters, UmpCallback onUpdated) {
    runtime_.log().Write("ump", "requestConsentInfoUpdate",
                         Args{{"tagForUnderAgeOfConsent", parameters.tagForUnderAgeOfConsent}});
    // The error is decided at the call, so a change of network during the delay does not alter the
    // answer. A scripted error wins over an offline one.
    std::optional<UmpFormError> error;
    if (script_.updateError) {
        error = UmpFormError{1, *script_.updateError};
    } else if (!runtime_.app().reachable()) {
        error = UmpFormError{2, "Error making request: the network is unreachable."};
    }
    runtime_.Post(this, script_.updateDelay, CallbackThread::Worker, [this, error, onUpdated] {
        // A failed update leaves the earlier status and permission in force.
        if (!error) {
            std::lock_guard<std::mutex> lock(mutex_);
            status_ = script_.formRequired || script_.refused ? UmpConsentStatus::Required : script_.status;
            canRequestAds_ = status_ != UmpConsentStatus::Required && script_.canRequestAds;
        }
        Answer("onConsentInfoUpdated", error, onUpdated);
    });
}

void UmpConsentSimulation::LoadAndShowConsentFormIfRequired(UmpCallback onDone) {
    bool required;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        required = status_ == UmpConsentStatus::Required;
    }
    runtime_.log().Write("ump", "loadAndShowConsentFormIfRequired",
                         Args{{"formShown", required && !script_.formError}});
    // A scripted form error is answered whether or not a form was required, and the status stays
    // as it was.
    if (script_.formError) {
        std::optional<UmpFormError> error = UmpFormError{5, *script_.formError};
        runtime_.Post(this, script_.formDelay, CallbackThread::Worker,
                      [this, error, onDone] { Answer("onConsentFormDismissed", error, onDone); });
        return;
    }
    Delay delay = required ? script_.formDelay : Delay(0.0);
    // The task keeps the decision made at the call, even if another update changes the status
    // during the delay.
    runtime_.Post(this, delay, CallbackThread::Worker, [this, required, onDone] {
        if (required) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (script_.refused) {
                // Declined: consent stays required, non-personalised ads may still be requested.
                status_ = UmpConsentStatus::Required;
                canRequestAds_ = script_.canRequestAds;
            } else {
                status_ = script_.status;
                canRequestAds_ = status_ != UmpConsentStatus::Required && script_.canRequestAds;
            }
        }
        Answer("onConsentFormDismissed", std::nullopt, onDone);
    });
}

bool UmpConsentSimulation::CanRequestAds() const {
    bool can;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        can = canRequestAds_;
    }
    runtime_.log().Write("ump", "canRequestAds", Args{{"answer", can}});
    return can;
}

UmpConsentStatus UmpConsentSimulation::GetConsentStatus() const {
    UmpConsentStatus status;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        status = status_;
    }
    runtime_.log().Write("ump", "getConsentStatus", Args{{"answer", ToString(status)}});
    return status;
}

}  // namespace platform
