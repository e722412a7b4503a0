#pragma once
// A multicast notification of an outside service (ad loaded, token received, ...). Handlers may be added and
// removed from any thread; Invoke copies the handler list under a lock and calls the copies outside it, so a
// handler may add or remove handlers. A handler removed while an Invoke on another thread is running may
// still be called once by that Invoke.

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        Id id = ++lastId_;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }

    void Remove(Id id) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
        }
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.clear();
    }

    std::size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handlers_.size();
    }

    void Invoke(Args... args) const {
        std::vector<std::pair<Id, Handler>> copy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            copy = handlers_;
        }
        for (auto& entry : copy) {
            if (entry.second) entry.second(args...);
        }
    }

private:
    mutable std::mutex mutex_;
    Id lastId_ = 0;
    std::vector<std::pair<Id, Handler>> handlers_;
};

}  // namespace platform
