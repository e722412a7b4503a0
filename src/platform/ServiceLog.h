#pragma once
// The service log: one JSON line for every call the system makes on an outside service and for every answer
// or event it receives:
//   {"t": engine seconds, "thread": "main"|"worker", "service": "...", "call": "...", "args": {...}}
// Lines are flushed as they are written, so a run that stops early still leaves every line before the stop.
// A line that cannot be written (a full disk) is reported once as an error in the engine log.
// Thread-safe: any thread may write. Keys of `args` keep the order they were added in.
//
// Secrets (application keys, SDK keys) never go into `args` in the clear: pass them through Mask().

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ServiceClock.h"

namespace platform {

using Args = nlohmann::ordered_json;

class ServiceLog {
public:
    explicit ServiceLog(const ServiceClock& clock);
    ~ServiceLog();
    ServiceLog(const ServiceLog&) = delete;
    ServiceLog& operator=(const ServiceLog&) = delete;

    // Starts writing to `path` (truncated; the folder must exist). False with a message when it cannot be
    // opened; the log then keeps writing nowhere (or only to memory).
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool isOpen() const;

    // Keeps a copy of every line in memory (tests, the autoplay report).
    void SetCapture(bool capture);
    std::vector<std::string> CapturedLines() const;
    void ClearCaptured();

    void Write(std::string_view service, std::string_view call, const Args& args = Args::object());

    // Sees every line as it is written (the autoplay report tallies the ad networks' answers this way,
    // without keeping the lines). Called on the writing thread, one line at a time (under the log's lock):
    // it must be quick, thread-safe and must not write to this log. An empty function removes it.
    using Observer = std::function<void(std::string_view service, std::string_view call, const Args& args)>;
    void SetObserver(Observer observer);

    // "****" followed by the last four characters; "****" alone for secrets shorter than eight characters.
    static std::string Mask(std::string_view secret);

private:
    const ServiceClock& clock_;
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    bool writeFailed_ = false;  // the first failed write is reported (engine log, error); later ones are not
    bool capture_ = false;
    std::vector<std::string> captured_;
    Observer observer_;
};

}  // namespace platform
