#pragma once
// The engine log. Every subsystem writes here; sinks decide where lines go (console, a file, memory for
// tests). All functions are thread-safe and may be called from any thread, including before any sink is
// configured (lines then go to the console). Logging never throws.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Parses "debug", "info", "warning"/"warn", "error", "off" (any case). Returns false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);
std::string_view LogLevelName(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    // Called with the log's lock held: keep it short and never log from inside.
    virtual void Write(const LogRecord& record) = 0;
    virtual void Flush() {}
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are dropped (default Info). Counters still count only written lines.
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Removes every sink, including the console one; lines are then dropped until a sink is added.
    static void ClearSinks();
    // Back to the start-up state: one console sink, level Info, counters at zero.
    static void Reset();

    // The engine log file is capped: past kMaxLogFileBytes it is renamed "<name>.1<ext>" (older ones move
    // up to .kKeptLogFiles, the oldest is removed) and a fresh file begins, so a long-lived data directory
    // holds at most (kKeptLogFiles + 1) files of that size.
    static constexpr std::size_t kMaxLogFileBytes = std::size_t{5} << 20;
    static constexpr std::size_t kKeptLogFiles = 2;

    // Adds a console sink (stderr) or a file sink (appends; the folder is created; a regular file rotates as
    // above, a device or pipe is written as it is). Returns false and logs an error when the file cannot be
    // opened. A write to the file that fails later (a full disk) is reported once on stderr.
    static void AddConsoleSink();
    static bool AddFileSink(const std::string& path, std::size_t maxBytes = kMaxLogFileBytes,
                            std::size_t keptFiles = kKeptLogFiles);

    // Number of warning and error lines written since start or the last ResetCounters.
    static std::size_t WarningCount();
    static std::size_t ErrorCount();
    static void ResetCounters();

    static void Flush();
};

}  // namespace engine
