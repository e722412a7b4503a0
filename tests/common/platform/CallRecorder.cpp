/*
 * Keeps a log of calls behind one mutex and answers questions about it. The queries lock, then
 * return copies or a count, so a caller can walk a result while another thread goes on recording.
 * The mutex is not recursive, so these methods work on the list directly and don't call each
 * other.
 */
#include "common/platform/CallRecorder.h"

namespace platform::testing {

// Const, with the mutex and list mutable, so that a fake's const getters can log themselves too.
void CallRecorder::Record(std::string name, nlohmann::ordered_json args) const {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({std::move(name), std::move(args)});
}

std::vector<RecordedCall> CallRecorder::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::string> CallRecorder::names() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& c : calls_) out.push_back(c.name);
    return out;
}

std::size_t CallRecorder::Count(std::string_view name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (const auto& c : calls_) n += c.name == name;
    return n;
}

std::optional<RecordedCall> CallRecorder::Last(std::string_view name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->name == name) return *it;
    }
    return std::nullopt;
}

void CallRecorder::ClearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

}  // namespace platform::testing
