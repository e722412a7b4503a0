#pragma once
// Routines: timed multi-step behaviour written as C++20 coroutines and run by the frame loop.
//
//   Routine Door::OpenSlowly(float seconds) {
//       co_await WaitForSeconds(seconds);      // scaled time: frozen while Time::timeScale is 0
//       co_await WaitUntil([this] { return unlocked; });
//       co_await Swing();                      // another Routine: runs on the same owner, waits until done
//   }
//   Coroutine handle = StartCoroutine(OpenSlowly(2.0f));
//
// The rule for co_await expressions (a GCC 12 code-generation fault, not a scheduler limit): inside one,
// never build a temporary by aggregate initialisation whose members have destructors. That is
//   - a lambda capturing by value anything with a destructor: std::shared_ptr, std::string, std::function,
//     Ref<T>, containers ([request], [name], [self = Ref(this)], [=] using such a variable);
//   - a braced temporary of a struct with such members: co_await Fade(FadeSettings{name, 1.0f}).
// GCC 12 destroys the members of such a temporary twice at the end of the co_await expression, whether the
// routine resumes normally or is stopped while it waits: a shared_ptr is released twice (use after free), a
// string freed twice. Temporaries built by a constructor, named variables and trivially destructible captures
// are not affected. So:
//   co_await WaitUntil([this] { return ready; });             // fine: captures this
//   co_await WaitUntil([&request] { return request->Poll(); });  // fine: a reference to the local
//   auto answered = [request] { return request->Poll(); };    // fine: named first,
//   co_await WaitUntil(answered);                             //   then passed as an lvalue
//   co_await WaitUntil([request] { ... });                    // refused at compile time (see WaitUntil)
//   FadeSettings settings{name, 1.0f};                        // fine: named first
//   co_await Fade(settings);
// WaitUntil and WaitWhile refuse an rvalue callable with a destructor at compile time; arguments of a nested
// routine cannot be checked, so that case rests on this rule. Locals of any type across waits are safe.
//
// A routine is started on a component (Component::StartCoroutine), which owns it, and runs synchronously up
// to its first wait. It is resumed by the frame loop only when its wait is over:
//   NextFrame            the next frame's routine phase (after Update);
//   WaitForSeconds(s)    once s scaled seconds have passed, never earlier than the next frame;
//   WaitForSecondsRealtime(s)  the same in real (unscaled) seconds, running on while the game is paused;
//   WaitForFixedUpdate   after the next fixed step (FixedUpdate and physics);
//   WaitUntil(pred) / WaitWhile(pred)  polled in the routine phase from the next frame on;
//   WaitForEndOfFrame    at the end of the current frame (after rendering), or the next one when awaited
//   there.
// A routine ends when it returns, when it is stopped (StopCoroutine, StopAllCoroutines), or when its owner's
// object is switched off or destroyed; its coroutine frame is destroyed then, so captured Refs and locals are
// released. A frame is never destroyed while it runs (or while its wait predicate runs): stopping a routine
// from inside itself, from its predicate, or destroying its owner from inside it takes effect when it next
// suspends (DestroyImmediate from inside a routine is deferred to the end of the frame, as in any callback).
// Awaiting a Routine that has already finished does not wait. An exception escaping a routine is logged and
// ends it. Main-thread only.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class RoutineScheduler;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::uint64_t id = 0;
        std::coroutine_handle<> continuation;  // the awaiting parent routine, if nested

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // False for a default-constructed or moved-from routine.
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from another routine runs it now on the same owner and resumes the awaiting one
    // when it finishes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Handle of a started routine (Component::StartCoroutine). Cheap to copy; reads not running once the routine
// ended, was stopped, or the engine that ran it is gone.
class Coroutine {
public:
    Coroutine() = default;
    bool running() const;
    explicit operator bool() const { return running(); }

private:
    friend class RoutineScheduler;
    friend class Component;
    Coroutine(std::uint32_t slot, std::uint64_t id) : slot_(slot), id_(id) {}
    std::uint32_t slot_ = 0;
    std::uint64_t id_ = 0;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

namespace detail {
template <class T>
inline constexpr bool kIsStdFunction = false;
template <class R, class... A>
inline constexpr bool kIsStdFunction<std::function<R(A...)>> = true;

// Whether a callable passed as F&& to WaitUntil/WaitWhile is safe under the rule at the top of this file: a
// named object (lvalue), a callable with nothing to destroy, or a std::function (built by a constructor).
template <class F>
inline constexpr bool kSafeWaitCallable =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
    kIsStdFunction<std::remove_cvref_t<F>>;

template <class F>
std::function<bool()> WaitCallable(F&& f) {
    static_assert(std::is_invocable_r_v<bool, F&>,
                  "a wait predicate is called with no arguments and gives bool");
    static_assert(
        kSafeWaitCallable<F>,
        "this lambda captures by value something with a destructor (shared_ptr, string, Ref...): GCC 12 "
        "destroys such captures twice inside a co_await expression. Capture this, a reference or a "
        "raw pointer, or name the lambda first and pass it: auto ready = [...] {...}; "
        "co_await WaitUntil(ready); (see the top of Routine.h)");
    return std::function<bool()>(std::forward<F>(f));
}
}  // namespace detail

// Resumes once pred() returns true. A predicate that throws is logged and ends the routine. The predicate is
// moved to the scheduler when the routine suspends and destroyed once the routine has moved on.
struct WaitUntil {
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, WaitUntil>) explicit WaitUntil(F&& p)
        : pred(detail::WaitCallable(std::forward<F>(p))) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resumes once pred() returns false.
struct WaitWhile {
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, WaitWhile>) explicit WaitWhile(F&& p)
        : pred(detail::WaitCallable(std::forward<F>(p))) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine

#include "engine/core/RoutineScheduler.h"
