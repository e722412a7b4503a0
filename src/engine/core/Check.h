#pragma once
// RUZO_CHECK: the check for programmer errors, the first of the project's three error tiers.
//
//  1. Misuse by the calling code, which a correct program never commits: destroying an object that is
//     already destroyed, adding a component to a destroyed object, parenting a transform into itself or its
//     own subtree, starting a routine (or an invoke) on a destroyed component. The call is refused:
//     RUZO_CHECK logs an error naming the call and the place, then returns from the function (with the
//     fallback value given as its third argument, if any). A program keeps running as if the call had not
//     been made. In the test executables a handler is installed (tests/common/TestMain.cpp) that also fails
//     the running test, unless the test declared the failure expected (tests/common/ExpectedCheck.h), so
//     misuse found by a test fails `make test` instead of passing with a line in the log.
//  2. Bad data (a malformed asset or configuration, an unknown placement, a bad stored value, a scenario
//     that names what is not there) is never a check: it is logged as a warning and answered with a safe
//     default, because it comes from outside the code.
//  3. Start-up invariants (no window, no store) are fatal where they are found.
//
// Use RUZO_CHECK only for tier 1, in engine entry points that game code calls; the message says what was
// refused and why ("Destroy: 'Car' is already destroyed"). Thread-safe: a check may fail on any thread.
//
//   void Engine::Foo(Object* obj) {
//       RUZO_CHECK(!obj->isDestroyed(), "Foo: '" + obj->name + "' is destroyed");
//       ...
//   }
//   T* GameObject::Bar() {
//       RUZO_CHECK(!isDestroyed(), "Bar: '" + name + "' is destroyed", nullptr);
//       ...
//   }

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct CheckFailure {
    const char* condition;  // the checked expression, as written
    std::string message;
    const char* file;  // as __FILE__
    int line;
};

using CheckHandler = std::function<void(const CheckFailure&)>;

// Installs the handler called, after the error line is logged, on every failed check (none by default);
// returns the previous one. Tests install theirs once, in their main.
CheckHandler SetCheckHandler(CheckHandler handler);
// Failed checks since the start of the process.
std::size_t CheckFailureCount();

namespace detail {
void CheckFailed(const char* condition, std::string message, const char* file, int line);
}  // namespace detail

}  // namespace engine

// `message` is evaluated only when the check fails. The optional third argument is returned.
#define RUZO_CHECK(condition, message, ...)                                           \
    do {                                                                              \
        if (!(condition)) [[unlikely]] {                                              \
            ::engine::detail::CheckFailed(#condition, (message), __FILE__, __LINE__); \
            return __VA_ARGS__;                                                       \
        }                                                                             \
    } while (false)
