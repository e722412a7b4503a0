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
// released. Stopping a routine from inside itself takes effect at its next wait. An exception escaping a
// routine is logged and ends it. Main-thread only.

#include <coroutine>
#include <cstdint>
#include <functional>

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
    bool await_ready() const noexcept { return !handle_; }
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

// Resumes once pred() returns true. A predicate that throws is logged and ends the routine.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resumes once pred() returns false.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine

#include "engine/core/RoutineScheduler.h"
