#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/rx/Disposable.h"

namespace engine::rx {

// A value that tells its subscribers about every change. A subscriber gets the current value at
// once and then each new one; setting an equal value tells nobody.
//
// Re-entrancy: a handler may subscribe, dispose (itself or others), set the value or destroy the
// property. A handler that subscribes during a notification is not called by it (it has had the
// current value at subscription); a disposed one is not called again; when a handler sets a new
// value, that value has reached everyone, so the older notification stops. A throwing handler is
// logged and the others still run. Handlers bound to engine objects are skipped once their
// object is destroyed.
template <class T>
class ReactiveProperty {
public:
    using Handler = Delegate<void(const T&)>;

    ReactiveProperty() = default;
    explicit ReactiveProperty(T value) : value_(std::move(value)) {}
    ~ReactiveProperty() { Release(); }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    // Subscriptions move with the property.
    ReactiveProperty(ReactiveProperty&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
        : value_(std::move(other.value_)), state_(std::move(other.state_)) {}
    ReactiveProperty& operator=(ReactiveProperty&& other) noexcept(std::is_nothrow_move_assignable_v<T>) {
        if (this != &other) {
            Release();
            value_ = std::move(other.value_);
            state_ = std::move(other.state_);
        }
        return *this;
    }

    const T& Value() const { return value_; }
    void SetValue(T value) {
        if (value_ == value)
            return;
        value_ = std::move(value);
        Notify();
    }

    [[nodiscard("a subscription that is never disposed lives as long as the property")]] Disposable Subscribe(
        Handler handler) {
        if (!handler)
            return {};
        if (!state_)
            state_ = std::make_shared<State>();
        auto entry = std::make_shared<Entry>(Entry{std::move(handler)});
        state_->entries.push_back(entry);
        const T current = value_;
        Call(entry->handler, current);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Disposable([weakState, weakEntry] {
            auto state = weakState.lock();
            auto entry = weakEntry.lock();
            if (!entry)
                return;
            entry->disposed = true;
            if (!state)
                return;
            auto& entries = state->entries;
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (*it == entry) {
                    entries.erase(it);
                    break;
                }
            }
        });
    }

    size_t SubscriberCount() const { return state_ ? state_->entries.size() : 0; }

private:
    struct Entry {
        Handler handler;
        bool disposed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        uint64_t version = 0;
        bool alive = true;
    };

    void Release() {
        if (state_)
            state_->alive = false;
        state_.reset();
    }

    void Notify() {
        if (!state_ || state_->entries.empty())
            return;
        auto state = state_;
        const uint64_t version = ++state->version;
        const T current = value_;
        const auto snapshot = state->entries;
        for (const auto& entry : snapshot) {
            if (entry->disposed)
                continue;
            Call(entry->handler, current);
            if (!state->alive || state->version != version)
                return;
        }
    }

    static void Call(const Handler& handler, const T& value) {
        if (!handler)
            return;
        try {
            handler(value);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }

    T value_{};
    std::shared_ptr<State> state_;
};

}  // namespace engine::rx
