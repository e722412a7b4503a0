#pragma once
// Ref<T>: a weak handle to an engine Object (GameObject or a Component type).
//
//   Ref<Enemy> target = enemy;      // or Ref<Enemy> target(enemy);
//   if (target) target->Hit(5);     // reads null once the enemy (or its GameObject) is destroyed
//
// get() returns nullptr from the moment the target's destroy takes effect (see Object.h), also for a
// component whose GameObject was destroyed. Copying is cheap (a shared control block). get() may be called
// from any thread; dereferencing the target is main-thread only.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) : ptr_(ptr) {
        static_assert(std::is_base_of_v<Object, std::remove_cv_t<T>>, "Ref<T> needs an engine Object type");
        if (ptr_) token_ = TokenOf(ptr_);
    }
    Ref(T& ref) : Ref(&ref) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : token_(other.token_), ptr_(other.ptr_) {}

    T* get() const { return token_ && token_->alive.load(std::memory_order_acquire) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::ObjectToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace engine
