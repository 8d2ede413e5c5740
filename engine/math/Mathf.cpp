/*
 * The larger scalar helpers: saturating conversions to int, wrapping and angle arithmetic,
 * stepping and smoothing toward a target, and powers of two. The angle functions build on one
 * another, from Repeat through DeltaAngle to the interpolation and stepping on top. No state is
 * kept here; SmoothDamp carries its velocity in a variable the caller owns.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cassert>
#include <climits>

namespace engine::Mathf {

namespace {

// Read only by an assert, which vanishes when NDEBUG is defined, hence the attribute.
[[maybe_unused]] constexpr int kLargestPowerOfTwo = 1 << 30;

int SaturateToInt(float f) {
    // NaN fails both range comparisons below, so it must be caught before the cast, which is
    // undefined for it.
    if (std::isnan(f)) {
        return 0;
    }
    // The limit is 2^31 because INT_MAX itself has no exact float; every float below it fits in an
    // int.
    if (f >= 2147483648.0F) {
        return INT_MAX;
    }
    if (f <= -2147483648.0F) {
        return INT_MIN;
    }
    return static_cast<int>(f);
}

template <typename T>
T MinOf(std::initializer_list<T> values) {
    // std::min on an empty list is undefined, so that case is answered here.
    return values.size() == 0 ? T{} : std::min(values);
}

template <typename T>
T MaxOf(std::initializer_list<T> values) {
    return values.size() == 0 ? T{} : std::max(values);
}

}  // namespace

float Min(std::initializer_list<float> values) {
    return MinOf(values);
}
int Min(std::initializer_list<int> values) {
    return MinOf(values);
}
float Max(std::initializer_list<float> values) {
    return MaxOf(values);
}
int Max(std::initializer_list<int> values) {
    return MaxOf(values);
}

int FloorToInt(float f) {
    return SaturateToInt(std::floor(f));
}
int CeilToInt(float f) {
    return SaturateToInt(std::ceil(f));
}
int RoundToInt(float f) {
    return SaturateToInt(std::nearbyint(f));
}

float Repeat(float t, float length) {
    // Floor makes negative t wrap upward: -10 with length 360 gives -10 + 360 = 350. The clamp
    // absorbs rounding at either end. A zero length gives NaN.
    float result = Clamp(t - std::floor(t / length) * length, 0.0F, length);
    // A tiny negative t lands on length itself after rounding; that point is 0 on the circle.
    return result == length ? 0.0F : result;
}

float PingPong(float t, float length) {
    // Folds a cycle of twice the length: t = 3 with length 2 stays 3, then 2 - |3 - 2| = 1.
    t = Repeat(t, length * 2.0F);
    return length - Abs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
    float delta = Repeat(target - current, 360.0F);
    return delta > 180.0F ? delta - 360.0F : delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // Steps toward current + delta rather than target, to go the short way: 350 toward 10 by 5
    // heads for 370 and gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0F * t * t * t + 3.0F * t * t;
    return to * t + from * (1.0F - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // The floor keeps the division below finite for zero or negative smoothing times.
    smoothTime = Max(0.0001F, smoothTime);
    float omega = 2.0F / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x), equal to 1 for a zero step.
    float decay = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTarget - current > 0.0F) == (output > originalTarget)) {
        // Arrived (or overshot): stop there. Setting zero directly keeps a zero step from making NaN.
        output = originalTarget;
        currentVelocity = 0.0F;
    }
    return output;
}

bool IsPowerOfTwo(int value) {
    // Subtracting 1 clears the lowest set bit and sets those under it, so 8 & 7 is 0 but 6 & 5 is
    // 4. Zero and negatives are excluded first.
    return value > 0 && (value & (value - 1)) == 0;
}

int NextPowerOfTwo(int value) {
    assert(value <= kLargestPowerOfTwo);
    if (value <= 1) {
        return 1;
    }
    // Subtracting 1 keeps exact powers unchanged. The shifts then fill every bit below the
    // highest: 5 becomes 4, then 7, and the result is 8.
    unsigned int v = static_cast<unsigned int>(value) - 1U;
    v |= v >> 1U;
    v |= v >> 2U;
    v |= v >> 4U;
    v |= v >> 8U;
    v |= v >> 16U;
    return static_cast<int>(v + 1U);
}

int ClosestPowerOfTwo(int value) {
    if (value <= 1) {
        return 1;
    }
    int next = NextPowerOfTwo(value);
    int previous = next >> 1;
    // A tie goes up: 6 is 2 away from both 4 and 8 and gives 8, while 5 gives 4.
    return value - previous < next - value ? previous : next;
}

}  // namespace engine::Mathf
