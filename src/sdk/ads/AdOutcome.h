#pragma once
// AdOutcome: the two actions of one game request for a full-screen ad and the promise that at most one of
// them runs, once. The managers keep one per accepted request and settle it when the ad has closed (or
// failed); settling twice, or after the request was dropped, does nothing, so a late or repeated network
// event can never run an action again or run it for a later, unrelated ad. An action that throws is logged
// as a warning of `place` and the game goes on.
//
// Main thread only.

#include <functional>
#include <string_view>

class AdOutcome {
public:
    AdOutcome() = default;
    AdOutcome(std::function<void()> completed, std::function<void()> failed);

    // The request still waits for its outcome.
    bool pending() const { return pending_; }
    // Runs the completed action (when there is one) and settles the request.
    void Complete(std::string_view place);
    // Runs the failed action (when there is one) and settles the request.
    void Fail(std::string_view place);
    // Settles the request without running either action.
    void Drop();

private:
    static void Run(std::string_view place, const char* what, std::function<void()>& action);

    std::function<void()> completed_;
    std::function<void()> failed_;
    bool pending_ = false;
};
