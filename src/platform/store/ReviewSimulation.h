#pragma once
// The simulated in-app review flow, scripted by the scenario's "review" section. A request answers after
// requestDelay with a ticket (or the scripted error); a launch answers after launchDelay with the scripted
// result. A ticket serves one launch: launching it again, or an unknown one, answers InvalidRequest.
// Answers arrive on the main thread.

#include <mutex>
#include <set>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/store/IReviewService.h"

namespace platform {

class ReviewSimulation : public IReviewService {
public:
    ReviewSimulation(ServiceRuntime& runtime, const Scenario::Review& script);
    ~ReviewSimulation() override;

    void RequestReviewFlow(
        std::function<void(const std::optional<PlayReviewInfo>& info, ReviewErrorCode error)> onDone)
        override;
    void LaunchReviewFlow(const PlayReviewInfo& info,
                          std::function<void(ReviewErrorCode error)> onDone) override;

private:
    void Log(const char* call, const Args& args) const { runtime_.log().Write("review", call, args); }

    ServiceRuntime& runtime_;
    const Scenario::Review script_;
    std::mutex mutex_;
    std::set<std::uint64_t> tickets_;
    std::uint64_t lastTicket_ = 0;
};

}  // namespace platform
