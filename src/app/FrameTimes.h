#pragma once
// FrameTimes: the real time each frame of a run took, kept as a histogram of fixed size so that a run of any
// length costs the same memory (a long soak measures its memory). Percentiles are read from the buckets:
// 1 us wide below 2 ms, 10 us below 20 ms, 100 us below 200 ms (a frame that long is rare and only its order
// matters); the maximum is exact.

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace app {

class FrameTimes {
public:
    void Add(double micros);
    std::uint64_t count() const { return count_; }
    // The smallest time that `fraction` (0..1) of the frames took at most, in microseconds; 0 without frames.
    double Percentile(double fraction) const;
    double max() const { return max_; }
    // {"frames", "p50", "p99", "max"} in microseconds, rounded to 0.1.
    nlohmann::ordered_json ToJson() const;

private:
    static constexpr int kFine = 2000;    // 1 us buckets: 0 .. 2,000 us
    static constexpr int kMedium = 1800;  // 10 us buckets: 2,000 .. 20,000 us
    static constexpr int kCoarse = 1800;  // 100 us buckets: 20,000 .. 200,000 us (and the last one beyond)
    static int Bucket(double micros);
    static double BucketMiddle(int bucket);

    std::array<std::uint32_t, kFine + kMedium + kCoarse> buckets_{};
    std::uint64_t count_ = 0;
    double max_ = 0.0;
};

}  // namespace app
