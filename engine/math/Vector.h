/*
 * Gives two-, three- and four-component float vectors as plain values, with short operations
 * written out as constexpr and longer ones such as normalized and SmoothDamp only declared. The
 * order of the text matters: the structs come first, then the conversions that need all of them
 * complete, then the free operators, and last the inline members such as Distance and Lerp, whose
 * bodies use those operators. Results are new values, so an operand changes only through
 * Normalize, a compound assignment, the non-const indexer or the velocity reference of SmoothDamp.
 */
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Named ahead of their definitions because the constructors that drop components take them by
// reference while they are still incomplete.
struct Vector3;
struct Vector4;

// The fields start at 0, so a default-constructed vector is the zero vector; the two larger
// structs keep the same rule.
struct Vector2 {
    // Tolerance of operator==, measured as the distance between two vectors and not per component.
    static constexpr float kEpsilon = 0.00001F;
    static constexpr float kEpsilonNormalSqrt = 1e-15F;

    float x = 0.0F;
    float y = 0.0F;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    // Drops z.
    explicit constexpr Vector2(const Vector3& v);

    float operator[](int index) const;
    // Returns a reference into the vector, so v[i] = value writes the field itself. The tests
    // expect std::out_of_range for an index outside the components, negative ones included.
    float& operator[](int index);

    // Costs a square root; to compare two lengths, comparing sqrMagnitude gives the same order
    // without it.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The squares overflow to infinity once a component passes about 1.8e19, and magnitude is then
    // infinite too.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // A caller can't count on length 1: the tests expect the zero vector for an input of zero
    // length or as short as 1e-6.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr Vector2 zero() { return {0.0F, 0.0F}; }
    static constexpr Vector2 one() { return {1.0F, 1.0F}; }
    static constexpr Vector2 up() { return {0.0F, 1.0F}; }
    static constexpr Vector2 down() { return {0.0F, -1.0F}; }
    static constexpr Vector2 left() { return {-1.0F, 0.0F}; }
    static constexpr Vector2 right() { return {1.0F, 0.0F}; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // Degrees, 0..180.
    static float Angle(Vector2 from, Vector2 to);
    // Degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    static constexpr Vector2 Min(Vector2 a, Vector2 b);
    static constexpr Vector2 Max(Vector2 a, Vector2 b);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vector3 {
    static constexpr float kEpsilon = 0.00001F;
    static constexpr float kEpsilonNormalSqrt = 1e-15F;

    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    // z keeps its field initializer, 0.
    constexpr Vector3(float x, float y) : x(x), y(y) {}
    // z becomes 0.
    explicit constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}
    // Drops w.
    explicit constexpr Vector3(const Vector4& v);

    float operator[](int index) const;
    float& operator[](int index);

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr Vector3 zero() { return {0.0F, 0.0F, 0.0F}; }
    static constexpr Vector3 one() { return {1.0F, 1.0F, 1.0F}; }
    static constexpr Vector3 up() { return {0.0F, 1.0F, 0.0F}; }
    static constexpr Vector3 down() { return {0.0F, -1.0F, 0.0F}; }
    static constexpr Vector3 left() { return {-1.0F, 0.0F, 0.0F}; }
    static constexpr Vector3 right() { return {1.0F, 0.0F, 0.0F}; }
    // Forward is +z, with +x right and +y up, which makes the axes left-handed.
    static constexpr Vector3 forward() { return {0.0F, 0.0F, 1.0F}; }
    static constexpr Vector3 back() { return {0.0F, 0.0F, -1.0F}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping a and b negates the result. Up (0, 1, 0) with forward (0, 0, 1)
    // gives x = 1 * 1 - 0 * 0 = 1 and zeros elsewhere, which is right. Parallel or zero inputs
    // give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    // The tests expect a step of at most maxDistanceDelta that lands on the target when it is
    // nearer: a step of 3 towards (10, 0, 0) from zero gives (3, 0, 0), but towards (1, 0, 0) it
    // gives (1, 0, 0).
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Degrees, 0..180.
    static float Angle(Vector3 from, Vector3 to);
    // Degrees, signed as a rotation about axis turns: forward to right about up is +90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // onNormal need not have length 1, unlike the normal of Reflect, and the tests expect a zero
    // onNormal to give zero.
    static Vector3 Project(Vector3 vector, Vector3 onNormal);
    // The tests expect a zero planeNormal to return the vector unchanged, which matches a
    // projection of zero being taken away from it.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    // Shortens but doesn't lengthen: (0, 6, 8) has length 10, so a limit of 5 halves it to (0, 3,
    // 4), while a vector already within the limit comes back as it was.
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    static constexpr Vector3 Min(Vector3 a, Vector3 b);
    static constexpr Vector3 Max(Vector3 a, Vector3 b);
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Pass Mathf::Infinity as maxSpeed for no limit; deltaTime is the frame's step.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

struct Vector4 {
    static constexpr float kEpsilon = 0.00001F;

    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 0.0F;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // w keeps its field initializer, 0; the conversion from Vector2 below leaves z at 0 as well.
    constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z) {}
    // w becomes 0.
    explicit constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    explicit constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}

    float operator[](int index) const;
    float& operator[](int index);

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr Vector4 zero() { return {0.0F, 0.0F, 0.0F, 0.0F}; }
    static constexpr Vector4 one() { return {1.0F, 1.0F, 1.0F, 1.0F}; }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b);
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);
    static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    static Vector4 Project(Vector4 vector, Vector4 onNormal);
    static constexpr Vector4 Min(Vector4 a, Vector4 b);
    static constexpr Vector4 Max(Vector4 a, Vector4 b);
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
};

// Defined only here because reading v.x needs the complete source type, which the struct bodies
// above didn't have yet.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(Vector2 a, float d) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, Vector2 a) {
    return {a.x * d, a.y * d};
}
// d isn't checked, so under IEEE arithmetic a zero d gives infinities, or NaN for a component that
// is 0.
constexpr Vector2 operator/(Vector2 a, float d) {
    return {a.x / d, a.y / d};
}
// Builds the whole result from copies before assigning, so v += v works, and returns the left
// operand so calls can be chained.
constexpr Vector2& operator+=(Vector2& a, Vector2 b) {
    return a = a + b;
}
constexpr Vector2& operator-=(Vector2& a, Vector2 b) {
    return a = a - b;
}
constexpr Vector2& operator*=(Vector2& a, float d) {
    return a = a * d;
}
constexpr Vector2& operator/=(Vector2& a, float d) {
    return a = a / d;
}
// Equal within a squared distance of kEpsilon^2, so rounding noise compares equal.
constexpr bool operator==(Vector2 a, Vector2 b) {
    // Compares squares to avoid a root. The test is strict and not transitive: points 6e-6 apart
    // in a row are equal to their neighbours, yet the first and third are 1.2e-5 apart and differ.
    // That rules out using it as a key comparison in a hash table. A NaN component makes a vector
    // unequal even to itself.
    return (a - b).sqrMagnitude() < Vector2::kEpsilon * Vector2::kEpsilon;
}

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(Vector3 a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, Vector3 a) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator/(Vector3 a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}
constexpr Vector3& operator+=(Vector3& a, Vector3 b) {
    return a = a + b;
}
constexpr Vector3& operator-=(Vector3& a, Vector3 b) {
    return a = a - b;
}
constexpr Vector3& operator*=(Vector3& a, float d) {
    return a = a * d;
}
constexpr Vector3& operator/=(Vector3& a, float d) {
    return a = a / d;
}
constexpr bool operator==(Vector3 a, Vector3 b) {
    // The tolerance is absolute, so it fades as values grow: above 128 neighbouring floats are
    // already about 1.5e-5 apart, and components must match exactly. C++20 derives != from this
    // operator.
    return (a - b).sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon;
}

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(Vector4 a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, Vector4 a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator/(Vector4 a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}
constexpr Vector4& operator+=(Vector4& a, Vector4 b) {
    return a = a + b;
}
constexpr Vector4& operator-=(Vector4& a, Vector4 b) {
    return a = a - b;
}
constexpr Vector4& operator*=(Vector4& a, float d) {
    return a = a * d;
}
constexpr Vector4& operator/=(Vector4& a, float d) {
    return a = a / d;
}
constexpr bool operator==(Vector4 a, Vector4 b) {
    // w counts like the other components, so two vectors that differ only there by 1e-4 are
    // unequal.
    return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}

// Works on each component by itself, so the result may be neither input: the minimum of (0, 10)
// and (10, 0) is (0, 0).
constexpr Vector2 Vector2::Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}
constexpr Vector2 Vector2::Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}
constexpr Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
constexpr Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}
constexpr Vector4 Vector4::Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}
constexpr Vector4 Vector4::Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

// Not constexpr, since it goes through std::sqrt in magnitude.
inline float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}
inline float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}
inline float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).magnitude();
}

// t outside 0..1 runs on past the ends: from 0 to 10, t = 2 gives 20. At t = 0 finite inputs give
// a, while at t = 1 rounding can leave the result slightly off b.
inline Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return a + (b - a) * t;
}
// Limits t first, so the result stays on the segment: from 10 to 0, t = 0.25 gives 7.5 and t = -1
// gives 10.
inline Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
inline Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
inline Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// inNormal must have length 1, since it enters twice and isn't normalized here; a normal of length
// 2 would make the correction four times too large. For (1, -2) on (0, 1) the dot product is -2,
// so 4 is added to y and the result is (1, 2). The sign of the normal doesn't matter.
inline Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    return inDirection - 2.0F * Dot(inNormal, inDirection) * inNormal;
}
inline Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    return inDirection - 2.0F * Dot(inNormal, inDirection) * inNormal;
}

}  // namespace engine
