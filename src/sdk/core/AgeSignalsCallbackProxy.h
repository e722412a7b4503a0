#pragma once
// The callback object handed to the native age-signals helper: it holds the SDK's own callback and receives
// the helper's "onResult" with a status string. The helper may call it on any thread, at most once in
// practice; the held callback must be thread-safe.

#include <functional>
#include <string>
#include <utility>

class AgeSignalsCallbackProxy {
public:
    using Callback = std::function<void(const std::string& status)>;

    explicit AgeSignalsCallbackProxy(Callback callback) : callback_(std::move(callback)) {}

    void onResult(const std::string& status) const {
        if (callback_) callback_(status);
    }

private:
    Callback callback_;
};
