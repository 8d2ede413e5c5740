/*
 * Scalar math used by the vector, box and color code, mostly in float. Short functions are inline
 * here, many of them constexpr so that constants can be computed at compile time; the longer ones
 * are only declared. Angles are in degrees in the angle helpers but in radians in the
 * trigonometric wrappers, with Deg2Rad and Rad2Deg to convert.
 */
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159274F;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
inline constexpr float Deg2Rad = PI * 2.0F / 360.0F;
inline constexpr float Rad2Deg = 1.0F / Deg2Rad;
// The smallest positive normal float, not the spacing of floats near 1. Adding it to 1 changes
// nothing, so it is no use as a general tolerance.
inline constexpr float Epsilon = std::numeric_limits<float>::min();

inline float Abs(float f) {
    return std::fabs(f);
}
// The value must not be INT_MIN, whose negation doesn't fit in an int.
constexpr int Abs(int value) {
    return value < 0 ? -value : value;
}
// A comparison with NaN is false, so b is returned: a NaN in a is dropped, a NaN in b comes
// through. Max behaves the same way, so argument order matters.
constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
constexpr int Min(int a, int b) {
    return a < b ? a : b;
}
constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
constexpr int Max(int a, int b) {
    return a > b ? a : b;
}
// An empty list gives 0.
float Min(std::initializer_list<float> values);
int Min(std::initializer_list<int> values);
float Max(std::initializer_list<float> values);
int Max(std::initializer_list<int> values);

// NaN passes through unchanged, since both comparisons are false.
constexpr float Clamp(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}
constexpr int Clamp(int value, int min, int max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0F, 1.0F);
}

inline float Sqrt(float f) {
    return std::sqrt(f);
}
inline float Pow(float f, float p) {
    return std::pow(f, p);
}
inline float Exp(float power) {
    return std::exp(power);
}
inline float Log(float f) {
    return std::log(f);
}
// Logarithm of f to base p, as a quotient of natural logarithms: Log(8, 2) is about 3.
inline float Log(float f, float p) {
    return std::log(f) / std::log(p);
}
inline float Log10(float f) {
    return std::log10(f);
}
inline float Sin(float f) {
    return std::sin(f);
}
inline float Cos(float f) {
    return std::cos(f);
}
inline float Tan(float f) {
    return std::tan(f);
}
inline float Asin(float f) {
    return std::asin(f);
}
inline float Acos(float f) {
    return std::acos(f);
}
inline float Atan(float f) {
    return std::atan(f);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}

inline float Floor(float f) {
    return std::floor(f);
}
inline float Ceil(float f) {
    return std::ceil(f);
}
// Halves go to the even neighbour.
inline float Round(float f) {
    return std::nearbyint(f);
}
// The integer forms saturate at the int range; NaN gives 0.
int FloorToInt(float f);
int CeilToInt(float f);
int RoundToInt(float f);

// 1 for zero, as for positive numbers.
constexpr float Sign(float f) {
    // Negative zero compares equal to zero and gives 1 too; NaN gives -1.
    return f >= 0.0F ? 1.0F : -1.0F;
}

inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, so 1e6 and 1e6 + 0.5 match. Near zero
    // that shrinks to almost nothing, and the Epsilon term takes over as a floor.
    return Abs(b - a) < Max(0.000001F * Max(Abs(a), Abs(b)), Epsilon * 8.0F);
}

constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float InverseLerp(float a, float b, float value) {
    // The check avoids dividing by zero for an empty range. A reversed range works: 3.5 between 4
    // and 2 gives -0.5 / -2 = 0.25.
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0F;
}

// Wraps t into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
// The shortest signed difference, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
// Pass Infinity as maxSpeed for no limit; deltaTime is the frame's step.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// The power-of-two helpers take values up to 2^30, the largest power of two an int holds.
bool IsPowerOfTwo(int value);
int NextPowerOfTwo(int value);
int ClosestPowerOfTwo(int value);

}  // namespace engine::Mathf
