/*
 * Matches failed engine checks against the expectations alive at that moment. Constructors and
 * destructors keep a process-wide list of live objects, and Handle searches it for each failure.
 * One mutex guards both the list and the seen_ counters, since checks may fail on any thread.
 */
#include "ExpectedCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace ruzo::test {
namespace {

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<ExpectedCheck*>& Live() {
    static std::vector<ExpectedCheck*> live;
    return live;
}

}  // namespace

ExpectedCheck::ExpectedCheck(std::string fragment, std::size_t times)
    : fragment_(std::move(fragment)), times_(times) {
    std::lock_guard<std::mutex> lock(Mutex());
    Live().push_back(this);
}

ExpectedCheck::~ExpectedCheck() {
    std::size_t seen = 0;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        auto& live = Live();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        seen = seen_;
    }
    // Reported after the lock is released, from the count copied under it; by then the object is
    // off the list and can match nothing more.
    if (seen != times_)
        ADD_FAILURE() << "expected " << times_ << " failed check(s) containing \"" << fragment_ << "\", saw "
                      << seen;
}

std::size_t ExpectedCheck::seen() const {
    std::lock_guard<std::mutex> lock(Mutex());
    return seen_;
}

void ExpectedCheck::Handle(const engine::CheckFailure& failure) {
    {
        std::lock_guard<std::mutex> lock(Mutex());
        auto& live = Live();
        // Newest first, so nested scopes resolve to the innermost, and the return counts a failure
        // once even if several fragments match.
        for (auto it = live.rbegin(); it != live.rend(); ++it) {
            if (failure.message.find((*it)->fragment_) != std::string::npos) {
                ++(*it)->seen_;
                return;
            }
        }
    }
    ADD_FAILURE_AT(failure.file, failure.line)
        << "misuse check failed: " << failure.message << " (check '" << failure.condition
        << "'); a test that means to cause it declares it with ruzo::test::ExpectedCheck";
}

}  // namespace ruzo::test
