/*
 * Turns a ByteBrewAdType into a fixed English word, with a fallback for a number outside the enum.
 */
#include "platform/analytics/IByteBrew.h"

namespace platform {

const char* ToString(ByteBrewAdType type) {
    switch (type) {
        case ByteBrewAdType::Interstitial:
            return "Interstitial";
        case ByteBrewAdType::Reward:
            return "Reward";
        case ByteBrewAdType::Banner:
            return "Banner";
    }
    // Reached for a value cast from an integer that names no enumerator, such as 3.
    return "Unknown";
}

}  // namespace platform
