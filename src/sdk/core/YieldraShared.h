#pragma once
// Helpers shared by the files that make up Yieldra (Yieldra.cpp, YieldraStartup.cpp, YieldraFacade.cpp,
// YieldraDialogs.cpp). Private to sdk/core: nothing outside the SDK object includes it.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/core/Placeholder.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"

namespace yieldra_detail {

// Yieldra's own lines carry an empty calling place.
inline constexpr std::string_view kSelf = "";

inline std::string BoolText(bool value) {
    return value ? "True" : "False";
}

inline std::string SecondsText(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    return buffer;
}

// Runs `fn`, turning anything it throws into a warning with `what` as its prefix; the facade never throws.
template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        SdkLog::LogWarning(kSelf, std::string(what) + e.what());
    } catch (...) {
        SdkLog::LogWarning(kSelf, std::string(what) + "unknown exception");
    }
}

// The placement document's banner entry for the standard, big and second banner requests.
inline std::shared_ptr<Placeholder> BannerEntry() {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    return reader.getPlceHolderObj(std::string_view(reader.SimpleBannerPlaceHolder));
}

}  // namespace yieldra_detail
