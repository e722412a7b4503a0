/*
 * Hands out numbered review tickets and redeems them, with results and delays taken from the
 * script. A successful request stores a ticket when its answer runs on the main thread; a launch
 * takes it out in the calling thread, so the mutex guards the ticket set.
 */
#include "platform/store/ReviewSimulation.h"

namespace platform {

ReviewSimulation::ReviewSimulation(ServiceRuntime& runtime, const Scenario::Review& script)
    : runtime_(runtime), script_(script) {}

ReviewSimulation::~ReviewSimulation() {
    runtime_.CancelOwner(this);
}

void ReviewSimulation::RequestReviewFlow(
    std::function<void(const std::optional<PlayReviewInfo>&, ReviewErrorCode)> onDone) {
    Log("requestReviewFlow", Args::object());
    ReviewErrorCode error = script_.request;
    runtime_.Post(this, script_.requestDelay, CallbackThread::Main, [this, error, onDone] {
        std::optional<PlayReviewInfo> info;
        if (error == ReviewErrorCode::NoError) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counting starts at 1, so a default PlayReviewInfo with id 0 never matches a ticket.
            info = PlayReviewInfo{++lastTicket_};
            tickets_.insert(info->id);
        }
        Log("onReviewFlowRequested",
            Args{{"error", ToString(error)}, {"ticket", info ? Args(info->id) : Args(nullptr)}});
        if (onDone) onDone(info, error);
    });
}

void ReviewSimulation::LaunchReviewFlow(const PlayReviewInfo& info,
                                        std::function<void(ReviewErrorCode)> onDone) {
    Log("launchReviewFlow", Args{{"ticket", info.id}});
    bool valid;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The ticket is spent at the call, not at the answer: a second launch during launchDelay
        // already gets InvalidRequest, and a scripted launch error spends it too.
        valid = tickets_.erase(info.id) > 0;
    }
    ReviewErrorCode error = valid ? script_.launch : ReviewErrorCode::InvalidRequest;
    Delay delay = valid ? script_.launchDelay : Delay(0.0);
    runtime_.Post(this, delay, CallbackThread::Main, [this, error, onDone] {
        Log("onReviewFlowLaunched", Args{{"error", ToString(error)}});
        if (onDone) onDone(error);
    });
}

}  // namespace platform
