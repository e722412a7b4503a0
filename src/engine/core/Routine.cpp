/*
 * Implements how control passes between nested routines and what happens when one ends. Awaiting a
 * child copies the parent's scheduler, slot and id into it and jumps into it; its final suspend
 * jumps back to the parent, or reports to the scheduler when there is no parent. A chain thus
 * shares one slot, and a stop or fault marked there holds for the whole chain.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

RoutineScheduler* SchedulerOf(Routine::Handle h) {
    RoutineScheduler* s = h.promise().scheduler;
    if (!s) detail::StrayWait();
    return s;
}

}  // namespace

void detail::StrayWait() {
    Debug::LogError("Routine: a wait was reached outside a started routine; it will never resume");
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // The no-op handle returns control to RoutineScheduler::Resume, which frees the chain
        // instead of running the parent on.
        if (p.scheduler && p.scheduler->Stopping(p)) return std::noop_coroutine();
        return p.continuation;
    }
    if (p.scheduler) p.scheduler->Finished(p);
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception in flight, just to read its message.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (scheduler) {
        scheduler->Fault(*this, what);
    } else {
        Debug::LogError("Routine: ended by an exception: " + what);
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // The frame must be suspended here. Routine objects held in it are destroyed with it, which
    // takes nested children down too.
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    const promise_type& p = parent.promise();
    child.scheduler = p.scheduler;
    child.slot = p.slot;
    child.id = p.id;
    child.continuation = parent;
    return handle_;
}

bool Coroutine::running() const {
    Engine* e = Engine::Current();
    return id_ != 0 && e && e->routines().IsRunning(*this);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    if (auto* s = SchedulerOf(h)) s->WaitPredicate(h, std::move(pred), true);
}
void WaitWhile::await_suspend(Routine::Handle h) {
    if (auto* s = SchedulerOf(h)) s->WaitPredicate(h, std::move(pred), false);
}

}  // namespace engine
