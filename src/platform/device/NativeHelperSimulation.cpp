/*
 * Each helper method first goes through Call, which decides success from the platform and logs the
 * outcome. Only after a success do the methods with later effects post them to the runtime, with
 * this object as owner so that the destructor can cancel them.
 */
#include "platform/device/NativeHelperSimulation.h"

namespace platform {

NativeHelperSimulation::NativeHelperSimulation(ServiceRuntime& runtime,
                                               const Scenario::AgeSignals& ageSignals,
                                               DevicePlatform platform)
    : runtime_(runtime), ageSignals_(ageSignals), platform_(platform) {}

NativeHelperSimulation::~NativeHelperSimulation() {
    runtime_.CancelOwner(this);
}

NativeCallResult NativeHelperSimulation::Call(const char* call) {
    NativeCallResult result;
    if (platform_ != DevicePlatform::Android) {
        result = {false, "java.lang.ClassNotFoundException: com.util.sdk.helpers (no Android runtime)"};
    }
    Args a{{"ok", result.ok}};
    if (!result.ok) a["error"] = result.error;
    runtime_.log().Write("native", call, a);
    return result;
}

NativeCallResult NativeHelperSimulation::CheckAgeSignals(std::function<void(const std::string&)> onResult) {
    NativeCallResult result = Call("checkAgeSignals");
    // On failure onResult is never called, so the caller has to act on the returned result.
    if (!result.ok) return result;
    std::string answer = ageSignals_.answer;
    // The answer and the callback are copied into the job because it outlives this call; the
    // returned ok means only that the check was started.
    runtime_.Post(this, ageSignals_.delay, CallbackThread::Worker, [this, answer, onResult] {
        runtime_.log().Write("native", "onAgeSignalsResult", Args{{"status", answer}});
        if (onResult) onResult(answer);
    });
    return result;
}

NativeCallResult NativeHelperSimulation::OpenWifiSettings() {
    NativeCallResult result = Call("openWifiSettings");
    if (!result.ok) return result;
    runtime_.Post(this, 0.0, CallbackThread::Main,
                  [this] { runtime_.app().SetFocus(false, "wifiSettings"); });
    // Both delays count from this call, so focus comes back 2.0 seconds after it.
    runtime_.Post(this, 2.0, CallbackThread::Main, [this] { runtime_.app().SetFocus(true, "wifiSettings"); });
    return result;
}

NativeCallResult NativeHelperSimulation::IgniteQualityHelper() {
    return Call("qualityHelperIgnite");
}

}  // namespace platform
