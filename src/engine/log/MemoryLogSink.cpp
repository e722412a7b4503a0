/*
 * Keeps log records in memory so that code such as tests can read, search and count them. It has
 * its own mutex because readers call it directly, without the log's lock that is held during
 * Write.
 */
#include "engine/log/MemoryLogSink.h"

namespace engine {

void MemoryLogSink::Write(const LogRecord& record) {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(record);
}

std::vector<LogRecord> MemoryLogSink::Records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, so the caller can walk it while other threads log.
    return records_;
}

std::vector<std::string> MemoryLogSink::Messages(LogLevel level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& r : records_)
        if (r.level == level) out.push_back(r.message);
    return out;
}

// Counts matching records, not occurrences: a message containing the text twice adds one. The
// search is case-sensitive.
std::size_t MemoryLogSink::Count(std::string_view text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (const auto& r : records_)
        if (r.message.find(text) != std::string::npos) ++n;
    return n;
}

std::size_t MemoryLogSink::Count(std::string_view text, LogLevel level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (const auto& r : records_)
        if (r.level == level && r.message.find(text) != std::string::npos) ++n;
    return n;
}

std::size_t MemoryLogSink::CountLevel(LogLevel level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    // Matches the exact level, so counting warnings leaves out errors.
    for (const auto& r : records_)
        if (r.level == level) ++n;
    return n;
}

void MemoryLogSink::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
}

}  // namespace engine
