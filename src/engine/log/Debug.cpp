/*
 * Filters log lines by level, counts warnings and errors, and hands each accepted line to the
 * registered sinks. The static functions share one LogState: the level and counters are atomics,
 * while the sink list is guarded by a mutex that is held during sink calls. Console and file
 * output go through SpdlogSink, which adapts an spdlog sink and deals with its write errors.
 */
#include "engine/log/Debug.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Wraps an spdlog sink (console or file) behind the engine's sink interface. A sink with a description (a
// file) reports the first write that fails, once, on stderr: the log cannot log its own failure, and a full
// disk must not go unnoticed. Later lines are still tried, so the file resumes once there is room again.
class SpdlogSink : public LogSink {
public:
    explicit SpdlogSink(spdlog::sink_ptr sink, std::string description = {})
        : sink_(std::move(sink)), description_(std::move(description)) {
        sink_->set_pattern("[%H:%M:%S.%e] [%l] %v");
    }
    void Write(const LogRecord& record) override {
        try {
            // The message is built by hand and given to the sink without an spdlog logger. The
            // text is payload, not a format string, so braces in it print as they are. It only
            // views the record, which outlives this call.
            spdlog::details::log_msg msg(spdlog::string_view_t("ruzo"), ToSpd(record.level),
                                         spdlog::string_view_t(record.message.data(), record.message.size()));
            sink_->log(msg);
            // Warnings and errors are pushed out at once so they survive a crash soon after;
            // lesser lines may sit in a buffer until the next flush.
            if (record.level >= LogLevel::Warning) sink_->flush();
        } catch (const std::exception& e) {
            // Caught here because an exception leaving Write would end the loop in Debug::Write
            // before later sinks got the line.
            Failed(e);
        }
    }
    void Flush() override {
        try {
            sink_->flush();
        } catch (const std::exception& e) {
            Failed(e);
        }
    }

private:
    // Called with the log's lock held.
    void Failed(const std::exception& e) {
        // A console sink has no description and so stays silent. The plain bool is enough because
        // the log's lock is held.
        if (description_.empty() || reported_) return;
        reported_ = true;
        // The library says "Failed flush to file <name>: <reason>"; the reason is what is new.
        std::string_view why(e.what());
        // "Failed flush to file a.log: No space left" is cut to "No space left"; without a ": "
        // the whole text is kept.
        if (auto colon = why.rfind(": "); colon != std::string_view::npos) why.remove_prefix(colon + 2);
        std::fprintf(stderr, "ruzo: cannot write %s (%.*s); lines that could not be written are lost\n",
                     description_.c_str(), static_cast<int>(why.size()), why.data());
        std::fflush(stderr);
    }

    static spdlog::level::level_enum ToSpd(LogLevel level) {
        switch (level) {
            case LogLevel::Debug:
                return spdlog::level::debug;
            case LogLevel::Info:
                return spdlog::level::info;
            case LogLevel::Warning:
                return spdlog::level::warn;
            case LogLevel::Error:
                return spdlog::level::err;
            case LogLevel::Off:
                return spdlog::level::off;
        }
        // Reached only by a value outside the enum.
        return spdlog::level::info;
    }
    spdlog::sink_ptr sink_;
    std::string description_;
    bool reported_ = false;
};

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    // Held as an int so that Write can compare it by order without taking the mutex.
    std::atomic<int> level{static_cast<int>(LogLevel::Info)};
    std::atomic<std::size_t> warnings{0};
    std::atomic<std::size_t> errors{0};
    LogState() { sinks.push_back(MakeConsole()); }
    static std::shared_ptr<LogSink> MakeConsole() {
        // Goes to stderr, which keeps log lines out of the program's standard output.
        return std::make_shared<SpdlogSink>(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    }
};

// Built on first use, so logging works even from the constructors of other static objects.
LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

}  // namespace

// `out` is left untouched when the text is not recognised.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
    std::string lower(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "debug")
        out = LogLevel::Debug;
    else if (lower == "info")
        out = LogLevel::Info;
    else if (lower == "warning" || lower == "warn")
        out = LogLevel::Warning;
    else if (lower == "error")
        out = LogLevel::Error;
    else if (lower == "off")
        out = LogLevel::Off;
    else
        return false;
    return true;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "info";
}

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Off is a threshold, not a kind of line. With the level at Error (3), a Warning (2) stops
    // here and is not counted either. Relaxed order is enough, as no other data depends on the
    // level.
    if (level == LogLevel::Off || static_cast<int>(level) < s.level.load(std::memory_order_relaxed)) return;
    // Counted before delivery, so the line counts even with no sinks or a failing one.
    if (level == LogLevel::Warning) s.warnings.fetch_add(1, std::memory_order_relaxed);
    if (level == LogLevel::Error) s.errors.fetch_add(1, std::memory_order_relaxed);
    try {
        // The text is copied before locking to keep the lock short, and inside the try because the
        // allocation may throw.
        LogRecord record{level, std::string(message)};
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto& sink : s.sinks) sink->Write(record);
    } catch (...) {
        // A sink that fails (disk full, closed stream) must not take the caller down.
    }
}

void Debug::SetLevel(LogLevel level) {
    State().level.store(static_cast<int>(level));
}
LogLevel Debug::GetLevel() {
    return static_cast<LogLevel>(State().level.load());
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    // Write and Flush call through each entry without a check, so null must never enter the list.
    if (!sink) return;
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Matches by pointer and removes every copy of a sink that was added twice. Once this returns,
    // the log makes no further calls to it, since delivery holds the same lock.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Debug::ClearSinks() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.clear();
}

void Debug::Reset() {
    LogState& s = State();
    {
        // One lock covers both changes, so no writer finds the list empty in between.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.sinks.clear();
        s.sinks.push_back(LogState::MakeConsole());
    }
    s.level.store(static_cast<int>(LogLevel::Info));
    ResetCounters();
}

void Debug::AddConsoleSink() {
    AddSink(LogState::MakeConsole());
}

bool Debug::AddFileSink(const std::string& path, std::size_t maxBytes, std::size_t keptFiles) {
    try {
        std::filesystem::path p(path);
        // A bare name such as "run.log" has no folder to create. A failure here throws and ends in
        // the catch below.
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        // Only a regular file is rotated: renaming a device or a pipe given as the log would be wrong.
        std::error_code ec;
        const auto status = std::filesystem::status(p, ec);
        // A missing file counts as regular because opening the sink creates it. If the status
        // cannot be read, the plain sink is used and its own open reports any problem.
        const bool regular = status.type() == std::filesystem::file_type::not_found ||
                             status.type() == std::filesystem::file_type::regular;
        spdlog::sink_ptr file;
        if (regular && maxBytes > 0) {
            // The final false means no rotation on opening, so an existing file is continued.
            file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, keptFiles, false);
        } else {
            // Also taken when maxBytes is 0, which thus means no size limit. Here false means the
            // file is not truncated.
            file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        }
        // The description is what turns on the failure report in SpdlogSink.
        AddSink(std::make_shared<SpdlogSink>(file, "the log file '" + path + "'"));
        return true;
    } catch (const std::exception& e) {
        // Goes to the sinks already registered. The log's lock is not held here, so logging cannot
        // deadlock.
        LogError(std::string("log: cannot open log file '") + path + "': " + e.what());
        return false;
    }
}

std::size_t Debug::WarningCount() {
    return State().warnings.load();
}
std::size_t Debug::ErrorCount() {
    return State().errors.load();
}
void Debug::ResetCounters() {
    State().warnings.store(0);
    State().errors.store(0);
}

void Debug::Flush() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& sink : s.sinks) {
        // One try per sink, so a failure does not keep the remaining sinks from being flushed.
        try {
            sink->Flush();
        } catch (...) {
            // As in Write: a failing sink never takes the caller down.
        }
    }
}

}  // namespace engine
