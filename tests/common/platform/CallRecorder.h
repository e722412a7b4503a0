#pragma once
// What a recording fake remembers: every call made on it, by name, with its arguments, in order. Thread-safe,
// so a fake may be called from a test's worker thread too.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::testing {

struct RecordedCall {
    std::string name;
    nlohmann::ordered_json args;
};

class CallRecorder {
public:
    void Record(std::string name, nlohmann::ordered_json args = nlohmann::ordered_json::object()) const;

    std::vector<RecordedCall> calls() const;
    std::vector<std::string> names() const;
    std::size_t Count(std::string_view name) const;
    // The last call of that name.
    std::optional<RecordedCall> Last(std::string_view name) const;
    void ClearCalls();

private:
    mutable std::mutex mutex_;
    mutable std::vector<RecordedCall> calls_;
};

}  // namespace platform::testing
