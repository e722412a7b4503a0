/*
 * Stores completion listeners until Complete calls them, each once.
 */
#include "engine/core/AsyncOperation.h"

#include <exception>

#include "engine/log/Debug.h"

namespace engine {

void AsyncOperation::AddCompletedListener(std::function<void(AsyncOperation&)> listener) {
    if (!listener) return;
    if (isDone) {
        listener(*this);
        return;
    }
    completed_.push_back(std::move(listener));
}

// isDone must be true beforehand: otherwise a listener added from inside a callback would be
// stored in the emptied list and wait instead of running at once.
void AsyncOperation::Complete() {
    auto listeners = std::move(completed_);
    completed_.clear();
    for (auto& fn : listeners) {
        try {
            fn(*this);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in an AsyncOperation completed listener: ") + e.what());
        } catch (...) {
            Debug::LogError("Exception in an AsyncOperation completed listener");
        }
    }
}

}  // namespace engine
