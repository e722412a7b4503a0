#pragma once
// The SDK's native Android helper library: age signals, the Wi-Fi settings screen and the quality helper.
// A call that fails at once (no Android classes, no activity) says so in its result; the age-signal answer
// arrives later, once, on a worker thread.

#include <functional>
#include <string>

namespace platform {

struct NativeCallResult {
    bool ok = true;
    std::string error;  // why the call failed, when it did
};

class INativeHelper {
public:
    virtual ~INativeHelper() = default;

    // AgeSignalsHelper.checkAgeSignals(activity, callback). onResult receives the status string: "VERIFIED",
    // "SUPERVISED", "SUPERVISED_APPROVAL_PENDING", "SUPERVISED_APPROVAL_DENIED", "UNKNOWN", or "ERROR:..."
    virtual NativeCallResult CheckAgeSignals(std::function<void(const std::string& status)> onResult) = 0;
    // WifiHelper.openWifiSettings(activity).
    virtual NativeCallResult OpenWifiSettings() = 0;
    // QAdjuster.ignite().
    virtual NativeCallResult IgniteQualityHelper() = 0;
};

}  // namespace platform
