#pragma once
// One pending user-type check: completed once, by the first of the native helper's answer and the time
// limit; later answers are ignored. The helper's answer may arrive on any thread; everything else,
// including the conversion and its log lines, happens on the main thread in Poll(), which the awaiting
// routine calls each frame.

#include <mutex>
#include <optional>
#include <string>

enum class AgeStatus { Adult = 0, Child = 1, Unknown = 2 };

class AgeStatusRequest {
public:
    // `deadline` in real seconds since start (Time::Realtime()).
    explicit AgeStatusRequest(double deadline) : deadline_(deadline) {}

    // Any thread. The first answer is kept; later ones are dropped.
    void OnNativeResult(const std::string& status);

    // Main thread. True once the request is complete: a kept answer is converted, or the time limit has
    // passed ("Timeout → Returning Adult").
    bool Poll(double now);
    bool completed() const { return completed_; }
    AgeStatus status() const { return status_; }

private:
    std::mutex mutex_;
    std::optional<std::string> answer_;  // guarded by mutex_
    double deadline_;
    bool completed_ = false;  // main thread
    AgeStatus status_ = AgeStatus::Adult;
};
