#pragma once
// The SDK's log conventions. Every line reads "Yieldra: " + calling place + " : " + message and goes to the
// engine log. Ordinary lines are written only while the SDK object's `EnableLogs` is on (when it is off,
// the first suppressed line is replaced by the single warning "Yieldra: All Logs are Disabled"); warnings
// are always written; hidden warnings only in test mode. Without an SDK object (tools, unit tests of one
// part) ordinary lines are written and hidden warnings dropped.
//
// Main thread only: the rules read the SDK object's settings. Code running on another thread queues its
// work through MainThreadDispatcher and logs from there.

#include <string>
#include <string_view>

class SdkLog {
public:
    static std::string Format(std::string_view place, std::string_view message);

    static void Log(std::string_view place, std::string_view message);
    static void LogWarning(std::string_view place, std::string_view message);
    static void LogHiddenWarning(std::string_view place, std::string_view message);
    static void LogError(std::string_view place, std::string_view message);
};
