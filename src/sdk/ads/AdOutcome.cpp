/*
 * Settles a request by clearing the pending flag, discarding the action not chosen and running the
 * other behind a catch-all.
 */
#include "sdk/ads/AdOutcome.h"

#include <exception>
#include <string>
#include <utility>

#include "sdk/core/SdkLog.h"

AdOutcome::AdOutcome(std::function<void()> completed, std::function<void()> failed)
    : completed_(std::move(completed)), failed_(std::move(failed)), pending_(true) {}

void AdOutcome::Run(std::string_view place, const char* what, std::function<void()>& action) {
    // Moved into a local, so the action can replace or drop this outcome while it runs without
    // destroying itself.
    std::function<void()> run = std::move(action);
    if (!run) return;
    try {
        run();
    } catch (const std::exception& e) {
        SdkLog::LogWarning(place, std::string("Exception in ") + what + " Callback " + e.what());
    } catch (...) {
        SdkLog::LogWarning(place, std::string("Exception in ") + what + " Callback");
    }
}

void AdOutcome::Complete(std::string_view place) {
    if (!pending_) return;
    // Cleared before the action runs, so a nested Complete or Fail returns at once.
    pending_ = false;
    failed_ = nullptr;
    Run(place, "Completed", completed_);
}

void AdOutcome::Fail(std::string_view place) {
    if (!pending_) return;
    pending_ = false;
    completed_ = nullptr;
    Run(place, "Failed", failed_);
}

void AdOutcome::Drop() {
    pending_ = false;
    completed_ = nullptr;
    failed_ = nullptr;
}
