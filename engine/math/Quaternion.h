#pragma once

#include "engine/math/Vector.h"

namespace engine {

// A rotation. Angles at the interface are degrees; Euler angles apply Z, then X, then Y.
struct Quaternion {
    static constexpr float kEpsilon = 0.000001F;

    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 1.0F;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each angle in [0, 360); at X = +-90 the whole turn about the vertical goes to Y and Z is 0.
    Vector3 eulerAngles() const;
    // eulerAngles().y to the bit, for the many who want only the heading: one arc tangent rather than three.
    float eulerY() const;

    static Quaternion AngleAxis(float angle, Vector3 axis);
    // angle in [0, 360]; the axis is right() for no rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Identity for a zero forward; an up parallel to forward turns forward() straight onto it.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);

    static constexpr Quaternion Inverse(Quaternion rotation) {
        return {-rotation.x, -rotation.y, -rotation.z, rotation.w};
    }
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between the two orientations, 0..180.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Identity for a zero quaternion.
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
};

constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// A turn as its rotation matrix: worked out once, it turns many vectors to and from the turned frame, each
// entry, product and sum as turning one vector forms them, so the results are the same to the bit.
struct RotationMatrix {
    float m[3][3];

    explicit constexpr RotationMatrix(Quaternion rotation) : m{} {
        const float x = rotation.x * 2.0F;
        const float y = rotation.y * 2.0F;
        const float z = rotation.z * 2.0F;
        const float xx = rotation.x * x;
        const float yy = rotation.y * y;
        const float zz = rotation.z * z;
        const float xy = rotation.x * y;
        const float xz = rotation.x * z;
        const float yz = rotation.y * z;
        const float wx = rotation.w * x;
        const float wy = rotation.w * y;
        const float wz = rotation.w * z;
        m[0][0] = 1.0F - (yy + zz);
        m[0][1] = xy - wz;
        m[0][2] = xz + wy;
        m[1][0] = xy + wz;
        m[1][1] = 1.0F - (xx + zz);
        m[1][2] = yz - wx;
        m[2][0] = xz - wy;
        m[2][1] = yz + wx;
        m[2][2] = 1.0F - (xx + yy);
    }
    // rotation * v.
    constexpr Vector3 Turn(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // Quaternion::Inverse(rotation) * v: the inverse negates x, y and z, which negates exactly the w terms,
    // so its matrix is this one's transpose.
    constexpr Vector3 Unturn(Vector3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
    // rotation * forward, the third column: it may differ from Turn(forward) only in the sign of a zero.
    constexpr Vector3 Forward() const { return {m[0][2], m[1][2], m[2][2]}; }
};

constexpr Vector3 operator*(Quaternion rotation, Vector3 point) {
    return RotationMatrix(rotation).Turn(point);
}

constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) {
    return a = a * b;
}

// Equal when they are the same orientation within rounding, with the same sign.
constexpr bool operator==(Quaternion a, Quaternion b) {
    return Quaternion::Dot(a, b) > 1.0F - Quaternion::kEpsilon;
}

}  // namespace engine
