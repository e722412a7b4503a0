#include "engine/core/Component.h"

#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

// Calls per frame at most when an invoke repeats faster than the frame rate (or time jumps): beyond that the
// schedule skips ahead, keeping its phase.
constexpr int kMaxInvokeCallsPerFrame = 256;

void CallInvoked(const std::function<void()>& fn, const std::string& owner) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError("Exception in an invoked function of '" + owner + "': " + e.what());
    } catch (...) {
        Debug::LogError("Exception in an invoked function of '" + owner + "'");
    }
}

// Calls fn at scaled times first, first + rate, first + 2 rate, ... (fixed due times, so repeats do not drift
// with the frame rate); each call comes in the first routine phase at or after its due time, and never in the
// frame the invoke was set.
Routine InvokeRoutine(std::function<void()> fn, double first, double rate, bool repeat, std::string owner) {
    co_await detail::WaitForScaledTime{first};
    int calls = 1;  // calls in this frame, the next one included
    for (std::uint64_t k = 1;; ++k) {
        CallInvoked(fn, owner);
        if (!repeat) co_return;
        double due = first + static_cast<double>(k) * rate;
        if (due <= Time::time) {
            // Behind by a whole period (a rate shorter than the frame): catch up in this frame, within a
            // bound.
            if (co_await detail::StopRequested{}) co_return;  // CancelInvoke or switched off inside fn
            if (calls < kMaxInvokeCallsPerFrame) {
                ++calls;
                continue;
            }
            k = static_cast<std::uint64_t>(std::floor((Time::time - first) / rate)) + 1;
            due = first + static_cast<double>(k) * rate;
        }
        co_await detail::WaitForScaledTime{due};
        calls = 1;
    }
}

}  // namespace

Component::Component() = default;

Component::~Component() {
    if (!routines_.empty())
        if (Engine* e = Engine::Current()) e->routines().StopOwned(this, true, true);
}

void Component::SetEnabled(bool value) {
    if (isTransform_) return;
    if (Engine* e = Engine::Current(); e && gameObject_) {
        e->SetComponentEnabled(this, value);
    } else {
        enabled_ = value;
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDestroyed() && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::RefreshDispatchable() {
    dispatchable_ = started_ && enabledCalled_ && !isDestroyed();
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::tag() const {
    return gameObject_->tag;
}

bool Component::CompareTag(std::string_view tagName) const {
    return gameObject_->tag == tagName;
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("StartCoroutine: no running Engine");
        return {};
    }
    RUZO_CHECK(!isDestroyed(),
               "StartCoroutine: '" + (gameObject_ ? gameObject_->name : name) +
                   "' is destroyed; the routine is not started",
               Coroutine{});
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning("StartCoroutine: '" + (gameObject_ ? gameObject_->name : std::string("?")) +
                          "' is inactive; the routine is not started");
        return {};
    }
    // The first run is a callback like any other: DestroyImmediate from inside it is deferred.
    Engine::DispatchGuard guard(*e);
    return e->routines().Start(this, std::move(routine), false);
}

void Component::StopCoroutine(const Coroutine& coroutine) {
    if (Engine* e = Engine::Current()) e->routines().Stop(coroutine, this);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->routines().StopOwned(this, true, false);
}

void Component::Invoke(std::function<void()> fn, float delay) {
    InvokeRepeating(std::move(fn), delay, 0.0f);
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    if (!fn) return;
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("Invoke: no running Engine");
        return;
    }
    RUZO_CHECK(!isDestroyed(), "Invoke: '" + (gameObject_ ? gameObject_->name : name) +
                                   "' is destroyed; nothing is scheduled");
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning("Invoke: '" + (gameObject_ ? gameObject_->name : std::string("?")) +
                          "' is inactive; nothing is scheduled");
        return;
    }
    const double first = Time::time + (delay > 0.0f ? delay : 0.0f);
    e->routines().Start(this, InvokeRoutine(std::move(fn), first, rate, rate > 0.0f, gameObject_->name),
                        true);
}

void Component::CancelInvoke() {
    if (Engine* e = Engine::Current()) e->routines().StopOwned(this, false, true);
}

bool Component::IsInvoking() const {
    Engine* e = Engine::Current();
    return e && e->routines().HasInvokes(this);
}

void Component::RegisterMessage(std::string message, std::function<void()> handler) {
    if (!messages_) messages_ = std::make_unique<std::unordered_map<std::string, MessageHandler>>();
    (*messages_)[std::move(message)] = MessageHandler{std::move(handler), nullptr};
}

void Component::RegisterMessage(std::string message, std::function<void(const std::any&)> handler) {
    if (!messages_) messages_ = std::make_unique<std::unordered_map<std::string, MessageHandler>>();
    (*messages_)[std::move(message)] = MessageHandler{nullptr, std::move(handler)};
}

void Component::UnregisterMessage(std::string_view message) {
    if (messages_) messages_->erase(std::string(message));
}

bool Component::HasMessageHandler(std::string_view message) const {
    return messages_ && messages_->count(std::string(message)) > 0;
}

bool Component::DeliverMessage(std::string_view message, const std::any* arg) {
    if (!messages_) return false;
    auto it = messages_->find(std::string(message));
    if (it == messages_->end()) return false;
    MessageHandler handler = it->second;  // the handler may unregister itself
    try {
        if (handler.withArg)
            handler.withArg(arg ? *arg : std::any());
        else if (handler.plain)
            handler.plain();
    } catch (const std::exception& e) {
        Debug::LogError("Exception in message '" + std::string(message) + "' on '" + gameObject_->name +
                        "': " + e.what());
    } catch (...) {
        Debug::LogError("Exception in message '" + std::string(message) + "' on '" + gameObject_->name + "'");
    }
    return true;
}

}  // namespace engine
