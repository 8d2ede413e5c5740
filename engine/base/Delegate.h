#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/Object.h"

namespace engine {

template <class Signature>
class Delegate;

// A callable that compares equal to another binding of the same target and method, so
// that removing a handler finds what adding it stored. Bound to an engine object it is weak:
// once the object is destroyed the delegate reads as empty and calling it does nothing.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free or static function; equal to any delegate of the same function.
    Delegate(R (*function)(Args...)) {
        if (!function) return;
        stub_ = &CallFunction;
        std::memcpy(method_, &function, sizeof(function));
    }

    // A lambda or functor; equal only to copies of this delegate.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_pointer_v<std::decay_t<F>> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& functor) : functor_(std::make_shared<std::function<R(Args...)>>(std::forward<F>(functor))) {
        stub_ = &CallFunctor;
    }

    // A lambda that lives as long as `owner` does.
    template <class F>
    static Delegate Owned(const Object* owner, F&& functor) {
        Delegate d(std::forward<F>(functor));
        d.SetOwner(owner);
        return d;
    }

    template <class T>
    static Delegate Bind(T* target, R (T::*method)(Args...)) {
        return BindMember<T, R (T::*)(Args...)>(target, method);
    }
    template <class T>
    static Delegate Bind(const T* target, R (T::*method)(Args...) const) {
        return BindMember<const T, R (T::*)(Args...) const>(target, method);
    }

    explicit operator bool() const { return stub_ != nullptr && Alive(); }
    bool IsAlive() const { return static_cast<bool>(*this); }

    R operator()(Args... args) const {
        if (!*this) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        return stub_(*this, std::forward<Args>(args)...);
    }

    bool operator==(const Delegate& other) const {
        if (stub_ != other.stub_) return false;
        if (stub_ == nullptr) return true;
        if (functor_ || other.functor_) return functor_ == other.functor_;
        return target_ == other.target_ && std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }

private:
    using Stub = R (*)(const Delegate&, Args...);
    static constexpr size_t kMethodSize = 2 * sizeof(void*);

    template <class T, class M>
    static Delegate BindMember(T* target, M method) {
        static_assert(sizeof(M) <= kMethodSize, "member pointer too large");
        Delegate d;
        if (!target || !method) return d;
        d.stub_ = &CallMember<T, M>;
        d.target_ = const_cast<void*>(static_cast<const void*>(target));
        std::memcpy(d.method_, &method, sizeof(M));
        if constexpr (std::is_base_of_v<Object, std::remove_const_t<T>>) {
            d.SetOwner(target);
        }
        return d;
    }

    void SetOwner(const Object* owner) {
        if (owner) {
            owner_ = owner->Id();
            weak_ = true;
        }
    }

    bool Alive() const { return !weak_ || ObjectTable::Alive(owner_); }

    static R CallFunction(const Delegate& d, Args... args) {
        R (*function)(Args...);
        std::memcpy(&function, d.method_, sizeof(function));
        return function(std::forward<Args>(args)...);
    }

    static R CallFunctor(const Delegate& d, Args... args) { return (*d.functor_)(std::forward<Args>(args)...); }

    template <class T, class M>
    static R CallMember(const Delegate& d, Args... args) {
        M method;
        std::memcpy(&method, d.method_, sizeof(M));
        return (static_cast<T*>(d.target_)->*method)(std::forward<Args>(args)...);
    }

    Stub stub_ = nullptr;
    void* target_ = nullptr;
    alignas(void*) unsigned char method_[kMethodSize] = {};
    std::shared_ptr<std::function<R(Args...)>> functor_;
    ObjectId owner_{};
    bool weak_ = false;
};

// Shorthand for Delegate<...>::Bind(target, &Type::Method).
template <class T, class R, class... Args>
Delegate<R(Args...)> MakeDelegate(T* target, R (T::*method)(Args...)) {
    return Delegate<R(Args...)>::Bind(target, method);
}

}  // namespace engine
