#pragma once

#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/loop/Time.h"

namespace cached_value_detail {
// The type's own equality; NaN equals NaN, so a NaN set twice is no change.
template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}
}  // namespace cached_value_detail

// The last value set, telling whether a new one differs.
template <class T>
struct CachedValue {
    T lastValue{};
    bool isFirstSet = false;

    CachedValue() = default;
    CachedValue(T value) : lastValue(std::move(value)), isFirstSet(true) {}
    operator const T&() const { return lastValue; }

    // True on the first set after construction from a value, or when the value differs from the last.
    bool SetAndCheckValueUpdated(T value) {
        const bool updated = isFirstSet || !cached_value_detail::Same(value, lastValue);
        lastValue = std::move(value);
        isFirstSet = false;
        return updated;
    }
};

// A value with the frame it was last set in.
template <class T>
struct CachedValueFrame {
    int lastFrameUpdated = 0;

    CachedValueFrame() = default;
    CachedValueFrame(T value) : lastFrameUpdated(engine::Time::frameCount()), lastValue_(std::move(value)) {}
    operator const T&() const { return lastValue_; }

    const T& LastValue() const { return lastValue_; }
    // Keeps the frame of the last GetUpdatedValue.
    void SetLastValue(T value) { lastValue_ = std::move(value); }
    bool IsUpdated() const { return engine::Time::frameCount() == lastFrameUpdated; }
    const T& GetUpdatedValue(T value) {
        lastValue_ = std::move(value);
        lastFrameUpdated = engine::Time::frameCount();
        return lastValue_;
    }

private:
    T lastValue_{};
};
