/*
 * Turns a consent status into a fixed word for text output; a value outside the four enumerators
 * falls past the switch and gives "unknown".
 */
#include "platform/ads/IUmpConsent.h"

namespace platform {

const char* ToString(UmpConsentStatus status) {
    switch (status) {
        case UmpConsentStatus::Unknown:
            return "unknown";
        case UmpConsentStatus::NotRequired:
            return "notRequired";
        case UmpConsentStatus::Required:
            return "required";
        case UmpConsentStatus::Obtained:
            return "obtained";
    }
    return "unknown";
}

}  // namespace platform
