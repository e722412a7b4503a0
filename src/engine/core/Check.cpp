/*
 * Counts and logs each failed check, then passes it to one replaceable handler. The counter is
 * atomic and a mutex guards the handler, so checks may fail on several threads at once.
 */
#include "engine/core/Check.h"

#include <atomic>
#include <mutex>
#include <string_view>

#include "engine/log/Debug.h"

namespace engine {
namespace {

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

CheckHandler& Handler() {
    static CheckHandler handler;
    return handler;
}

std::atomic<std::size_t> gFailures{0};

std::string_view BaseName(const char* path) {
    std::string_view p(path ? path : "?");
    const std::size_t slash = p.find_last_of('/');
    // Cuts "src/core/Check.cpp" to "Check.cpp"; a path without a slash stays whole.
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

}  // namespace

CheckHandler SetCheckHandler(CheckHandler handler) {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    CheckHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

std::size_t CheckFailureCount() {
    return gFailures.load(std::memory_order_relaxed);
}

namespace detail {

void CheckFailed(const char* condition, std::string message, const char* file, int line) {
    gFailures.fetch_add(1, std::memory_order_relaxed);
    Debug::LogError(message + " [misuse: check '" + (condition ? condition : "?") + "' failed at " +
                    std::string(BaseName(file)) + ":" + std::to_string(line) + "]");
    CheckHandler handler;
    {
        std::lock_guard<std::mutex> lock(HandlerMutex());
        // Copied under the lock and called after its release, so a handler may itself call
        // SetCheckHandler without blocking on a mutex this thread still holds.
        handler = Handler();
    }
    if (handler) handler(CheckFailure{condition, std::move(message), file, line});
}

}  // namespace detail
}  // namespace engine
