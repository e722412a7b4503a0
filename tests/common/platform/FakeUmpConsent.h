/*
 * Queues each callback from Update and LoadAndShowConsentFormIfRequired instead of calling it, so
 * a consent flow stands still until the test answers. CanRequestAds and GetConsentStatus return
 * the public fields as they are; answering does not change them, so a test sets them before it
 * answers.
 */
#pragma once
// A recording fake of the consent library. The test answers with AnswerUpdate / AnswerForm and sets the
// status and canRequestAds it reports.

#include <optional>
#include <vector>

#include "common/platform/CallRecorder.h"
#include "platform/ads/IUmpConsent.h"

namespace platform::testing {

class FakeUmpConsent : public IUmpConsent, public CallRecorder {
public:
    void Update(const UmpRequestParameters& parameters, UmpCallback onUpdated) override {
        Record("Update", {{"tagForUnderAgeOfConsent", parameters.tagForUnderAgeOfConsent}});
        updateCallbacks.push_back(std::move(onUpdated));
    }
    void LoadAndShowConsentFormIfRequired(UmpCallback onDone) override {
        Record("LoadAndShowConsentFormIfRequired");
        formCallbacks.push_back(std::move(onDone));
    }
    bool CanRequestAds() const override {
        Record("CanRequestAds");
        return canRequestAds;
    }
    UmpConsentStatus GetConsentStatus() const override {
        Record("GetConsentStatus");
        return status;
    }

    void AnswerUpdate(std::optional<UmpFormError> error = std::nullopt) { Answer(updateCallbacks, error); }
    void AnswerForm(std::optional<UmpFormError> error = std::nullopt) { Answer(formCallbacks, error); }

    UmpConsentStatus status = UmpConsentStatus::Unknown;
    bool canRequestAds = false;
    std::vector<UmpCallback> updateCallbacks;
    std::vector<UmpCallback> formCallbacks;

private:
    // Takes the whole list before calling back, so a callback that asks again joins a fresh list
    // and waits for the next answer. Empty callbacks are dropped, and an answer with nothing
    // pending does nothing.
    static void Answer(std::vector<UmpCallback>& pending, const std::optional<UmpFormError>& error) {
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& cb : callbacks)
            if (cb) cb(error);
    }
};

}  // namespace platform::testing
