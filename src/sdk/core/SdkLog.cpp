/*
 * Builds the common line text and decides who writes it. Ordinary and hidden lines are handed to
 * the current SDK object, whose switches decide; warnings and errors go straight to the engine
 * log.
 */
#include "sdk/core/SdkLog.h"

#include "engine/log/Debug.h"
#include "sdk/core/Yieldra.h"

std::string SdkLog::Format(std::string_view place, std::string_view message) {
    std::string line;
    // The 12 covers the 9 characters of "Yieldra: " and the 3 of " : ", so appending needs no
    // further allocation.
    line.reserve(12 + place.size() + message.size());
    line.append("Yieldra: ").append(place).append(" : ").append(message);
    return line;
}

void SdkLog::Log(std::string_view place, std::string_view message) {
    if (Yieldra* sdk = Yieldra::Current()) {
        sdk->log(place, message);
    } else {
        engine::Debug::Log(Format(place, message));
    }
}

void SdkLog::LogWarning(std::string_view place, std::string_view message) {
    engine::Debug::LogWarning(Format(place, message));
}

void SdkLog::LogHiddenWarning(std::string_view place, std::string_view message) {
    if (Yieldra* sdk = Yieldra::Current()) sdk->logHiddenWarnings(place, message);
}

void SdkLog::LogError(std::string_view place, std::string_view message) {
    engine::Debug::LogError(Format(place, message));
}
