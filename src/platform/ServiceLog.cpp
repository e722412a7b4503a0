/*
 * Turns each call into one JSON line and passes it to whichever receivers are set: an open file, a
 * list in memory and an observer. Write() reads the clock and builds the line before it takes the
 * mutex, so lines from several threads never mix, but they may land slightly out of time order.
 * The same mutex guards the file, the list, the observer and the failure flag.
 */
#include "platform/ServiceLog.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/log/Debug.h"

namespace platform {

ServiceLog::ServiceLog(const ServiceClock& clock) : clock_(clock) {}

ServiceLog::~ServiceLog() {
    Close();
}

bool ServiceLog::Open(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The old file is closed first, so a failed Open() leaves no file open, not the previous one.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    file_ = std::fopen(path.c_str(), "w");
    path_ = path;
    // Lets the first failed write after this Open() be reported, even if an earlier file used up
    // its one report.
    writeFailed_ = false;
    if (!file_) {
        error = "cannot open the service log '" + path + "' for writing";
        return false;
    }
    return true;
}

void ServiceLog::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool ServiceLog::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return file_ != nullptr;
}

void ServiceLog::SetCapture(bool capture) {
    std::lock_guard<std::mutex> lock(mutex_);
    capture_ = capture;
}

std::vector<std::string> ServiceLog::CapturedLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return captured_;
}

void ServiceLog::SetObserver(Observer observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

void ServiceLog::ClearCaptured() {
    std::lock_guard<std::mutex> lock(mutex_);
    captured_.clear();
}

void ServiceLog::Write(std::string_view service, std::string_view call, const Args& args) {
    // Microsecond resolution keeps the lines short and free of binary-fraction noise.
    double t = std::round(clock_.Now() * 1e6) / 1e6;
    Args line = Args::object();
    line["t"] = t;
    line["thread"] = clock_.IsMainThread() ? "main" : "worker";
    line["service"] = std::string(service);
    line["call"] = std::string(call);
    // A null becomes {}, so the file, the list and the observer get an object here.
    line["args"] = args.is_null() ? Args::object() : args;
    // Texts that come from outside may hold invalid UTF-8; they are written with replacement characters.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    std::string failure;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (file_) {
            // Cleared so that a stale code from earlier work is not reported as the cause; if the
            // failed write sets none, EIO is named instead.
            errno = 0;
            const bool written = std::fputs(text.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF &&
                                 std::fflush(file_) == 0;
            if (!written) {
                std::clearerr(file_);
                // Said once: a full disk would otherwise repeat it for every line.
                if (!writeFailed_) {
                    writeFailed_ = true;
                    failure = "ServiceLog: cannot write the service log '" + path_ + "' (" +
                              std::strerror(errno != 0 ? errno : EIO) +
                              "); lines that could not be written are lost";
                }
            }
        }
        // The move empties `text`, so this must follow the file write; the observer reads from
        // `line` instead.
        if (capture_) captured_.push_back(std::move(text));
        if (observer_) observer_(service, call, line["args"]);
    }
    // Reported after the mutex is released: it is not recursive, so a log handler that called back
    // into this class would otherwise deadlock.
    if (!failure.empty()) engine::Debug::LogError(failure);
}

std::string ServiceLog::Mask(std::string_view secret) {
    // At least four characters stay hidden: "abcd1234" gives "****1234", while "abc1234" gives
    // only "****".
    if (secret.size() < 8) return "****";
    return "****" + std::string(secret.substr(secret.size() - 4));
}

}  // namespace platform
