#pragma once
// The user-type check through the native age-signals helper. GetAgeStatusAsync sends the native call and
// returns a request that completes once: with the helper's answer, or with Adult when the time limit passes
// first. A helper that cannot be called answers at once with "ERROR:" + the reason. Supervised users are
// children; every other answer (verified, unknown, errors, anything unexpected) counts as an adult.

#include <memory>
#include <string>
#include <string_view>

#include "sdk/core/AgeStatusRequest.h"

class AgeSignalsService {
public:
    static constexpr std::string_view kPlace = "AgeSignalService";

    // Main thread. `timeoutSeconds` of real time.
    static std::shared_ptr<AgeStatusRequest> GetAgeStatusAsync(float timeoutSeconds);
    // Logs "Native Returned: " + status, then maps it (see above).
    static AgeStatus ConvertToAgeStatus(std::string_view status);

private:
    static void CallPlugin(const std::shared_ptr<AgeStatusRequest>& request);
};
