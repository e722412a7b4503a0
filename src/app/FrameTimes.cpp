/*
 * Counts frame times in a histogram whose buckets widen as times grow, and reads percentiles back
 * from the counts. Add files each time through Bucket; Percentile walks the buckets upwards and
 * answers with the middle of the one it stops in.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace app {

int FrameTimes::Bucket(double micros) {
    if (!(micros > 0.0)) return 0;
    if (micros < kFine) return static_cast<int>(micros);
    // For example, 2347 us falls into bucket 2000 + 34 = 2034, whose middle is 2345 us.
    if (micros < kFine * 10.0) return kFine + static_cast<int>((micros - kFine) / 10.0);
    const int coarse = static_cast<int>((micros - kFine * 10.0) / 100.0);
    // Longer times share the last bucket: 250000 us would give 2300 and is held at 1799.
    return kFine + kMedium + std::min(coarse, kCoarse - 1);
}

double FrameTimes::BucketMiddle(int bucket) {
    if (bucket < kFine) return bucket + 0.5;
    if (bucket < kFine + kMedium) return kFine + (bucket - kFine) * 10.0 + 5.0;
    return kFine * 10.0 + (bucket - kFine - kMedium) * 100.0 + 50.0;
}

void FrameTimes::Add(double micros) {
    if (!std::isfinite(micros) || micros < 0.0) micros = 0.0;
    ++buckets_[static_cast<std::size_t>(Bucket(micros))];
    ++count_;
    max_ = std::max(max_, micros);
}

double FrameTimes::Percentile(double fraction) const {
    if (count_ == 0) return 0.0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // The rank of the wanted frame, 1-based: the p-th percentile is the frame that `fraction` of all are at
    // or below.
    const auto rank = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(fraction * count_)));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        seen += buckets_[i];
        // A middle can exceed every recorded time: a single frame of 3.2 us would otherwise report
        // 3.5.
        if (seen >= rank) return std::min(BucketMiddle(static_cast<int>(i)), max_);
    }
    return max_;
}

nlohmann::ordered_json FrameTimes::ToJson() const {
    auto tenth = [](double v) { return std::round(v * 10.0) / 10.0; };
    nlohmann::ordered_json out;
    out["frames"] = count_;
    out["p50"] = tenth(Percentile(0.50));
    out["p99"] = tenth(Percentile(0.99));
    out["max"] = tenth(max_);
    return out;
}

}  // namespace app
