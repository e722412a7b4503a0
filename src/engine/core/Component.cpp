#include "engine/core/Component.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

Routine InvokeRoutine(std::function<void()> fn, float delay, float rate, bool repeat, std::string owner) {
    co_await WaitForSeconds(delay);
    for (;;) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError("Exception in an invoked function of '" + owner + "': " + e.what());
        } catch (...) {
            Debug::LogError("Exception in an invoked function of '" + owner + "'");
        }
        if (!repeat || rate <= 0.0f) co_return;
        co_await WaitForSeconds(rate);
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
    if (isDestroyed() || !gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning("StartCoroutine: '" + (gameObject_ ? gameObject_->name : std::string("?")) +
                          "' is inactive or destroyed; the routine is not started");
        return {};
    }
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
    if (isDestroyed() || !gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning("Invoke: '" + (gameObject_ ? gameObject_->name : std::string("?")) +
                          "' is inactive or destroyed; nothing is scheduled");
        return;
    }
    e->routines().Start(this, InvokeRoutine(std::move(fn), delay, rate, rate > 0.0f, gameObject_->name),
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
