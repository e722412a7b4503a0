#pragma once
// A sink that keeps every line in memory so tests can read what was logged.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Debug.h"

namespace engine {

class MemoryLogSink : public LogSink {
public:
    void Write(const LogRecord& record) override;

    std::vector<LogRecord> Records() const;
    std::vector<std::string> Messages(LogLevel level) const;
    // Lines containing `text` (any level, or only `level`).
    std::size_t Count(std::string_view text) const;
    std::size_t Count(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    std::size_t CountLevel(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
};

}  // namespace engine
