#pragma once
// A list of listeners that a UI widget calls (a button's onClick, a slider's onValueChanged).
//
// AddListener returns a token for RemoveListener; RemoveAllListeners clears the list. Listeners run in the
// order they were added. A listener may add or remove listeners (also itself) while the event runs: the
// running call uses the list as it was when it started, skipping listeners removed meanwhile. Main thread
// only.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        if (!listener) return 0;
        const int token = ++lastToken_;
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(listener), true}));
        return token;
    }

    void RemoveListener(int token) {
        for (auto& e : entries_) {
            if (e->token == token) e->live = false;
        }
        std::erase_if(entries_, [token](const std::shared_ptr<Entry>& e) { return e->token == token; });
    }

    void RemoveAllListeners() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }

    std::size_t listenerCount() const { return entries_.size(); }

    void Invoke(Args... args) const {
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->live) e->fn(args...);
        }
    }

private:
    struct Entry {
        int token;
        Listener fn;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int lastToken_ = 0;
};

}  // namespace engine
