/*
 * Turns review error codes into their names and back; the parser compares against ToString, so
 * both directions share one spelling.
 */
#include "platform/store/IReviewService.h"

namespace platform {

const char* ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::ErrorUnknown:
            return "ErrorUnknown";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::InternalError:
            return "InternalError";
    }
    return "ErrorUnknown";
}

// The match is exact, including case, and out is left untouched when false is returned.
bool ParseReviewErrorCode(const std::string& text, ReviewErrorCode& out) {
    // A new code must be added to this list as well as to ToString, or its name will not parse.
    for (auto code :
         {ReviewErrorCode::NoError, ReviewErrorCode::ErrorUnknown, ReviewErrorCode::PlayStoreNotFound,
          ReviewErrorCode::InvalidRequest, ReviewErrorCode::InternalError}) {
        if (text == ToString(code)) {
            out = code;
            return true;
        }
    }
    return false;
}

}  // namespace platform
