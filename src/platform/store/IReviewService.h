#pragma once
// The store's in-app review flow: a review ticket is requested, then launched once. Answers arrive on the
// main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class ReviewErrorCode { NoError, ErrorUnknown, PlayStoreNotFound, InvalidRequest, InternalError };

// A review ticket; usable for one launch.
struct PlayReviewInfo {
    std::uint64_t id = 0;
};

class IReviewService {
public:
    virtual ~IReviewService() = default;

    virtual void RequestReviewFlow(
        std::function<void(const std::optional<PlayReviewInfo>& info, ReviewErrorCode error)> onDone) = 0;
    virtual void LaunchReviewFlow(const PlayReviewInfo& info,
                                  std::function<void(ReviewErrorCode error)> onDone) = 0;
};

const char* ToString(ReviewErrorCode code);
bool ParseReviewErrorCode(const std::string& text, ReviewErrorCode& out);

}  // namespace platform
