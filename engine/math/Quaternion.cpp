#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// Below this cosine of X (relative to the squared length) Y and Z can no longer be told apart.
constexpr double kGimbalCosine = 0.000001;

Quaternion Scaled(Quaternion q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Quaternion Sum(Quaternion a, Quaternion b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

float WrapDegrees(double radians) {
    auto degrees = static_cast<float>(radians * (180.0 / 3.14159265358979323846));
    if (degrees < 0.0F) {
        degrees += 360.0F;
    }
    return degrees >= 360.0F ? degrees - 360.0F : degrees;
}

// The rotation whose matrix has the orthonormal columns right, up, forward.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    float trace = right.x + up.y + forward.z;
    Quaternion q;
    if (trace > 0.0F) {
        float s = std::sqrt(trace + 1.0F) * 2.0F;
        q = {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25F * s};
    } else if (right.x > up.y && right.x > forward.z) {
        float s = std::sqrt(1.0F + right.x - up.y - forward.z) * 2.0F;
        q = {0.25F * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
    } else if (up.y > forward.z) {
        float s = std::sqrt(1.0F + up.y - right.x - forward.z) * 2.0F;
        q = {(up.x + right.y) / s, 0.25F * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
    } else {
        float s = std::sqrt(1.0F + forward.z - right.x - up.y) * 2.0F;
        q = {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25F * s, (right.y - up.x) / s};
    }
    return Quaternion::Normalize(q);
}

// The sine and cosine of half an angle in degrees. Most turns set by angles leave one or two of them zero
// (a heading alone, a sway about two axes), whose sine is the zero itself, its sign kept, and cosine one, as
// the library gives them: no call for those.
void HalfSinCos(float degrees, float& s, float& c) {
    const float half = degrees * Mathf::Deg2Rad * 0.5F;
    if (half == 0.0F) {
        s = half;
        c = 1.0F;
        return;
    }
    s = std::sin(half);
    c = std::cos(half);
}

// The arc tangent of y over x. A turn about one or two axes (a widget's roll, a sway) leaves terms of its
// angles zero, and the arc tangent of a zero over a positive number is that zero, its sign kept, as the
// library gives it: no call for those. The heading alone seldom meets one, so it calls the library.
double Atan2(double y, double x) {
    return y == 0.0 && x > 0.0 ? y : std::atan2(y, x);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    float sx, cx, sy, cy, sz, cz;
    HalfSinCos(x, sx, cx);
    HalfSinCos(y, sy, cy);
    HalfSinCos(z, sz, cz);
    // Y * X * Z multiplied out.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::eulerAngles() const {
    // Near X = +-90 the Y and Z turns come from small matrix entries, so they are computed in double
    // and in the homogeneous form, which needs no normalizing and is exact for any length.
    double qx = x;
    double qy = y;
    double qz = z;
    double qw = w;
    // Entries of the rotation matrix R = Ry * Rx * Rz, times the squared length; R12 = -sin(X).
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = qw * qw - qx * qx + qy * qy - qz * qz;
    double cosX = std::sqrt(r10 * r10 + r11 * r11);
    double angleX = Atan2(-r12, cosX);
    if (cosX > kGimbalCosine * (qx * qx + qy * qy + qz * qz + qw * qw)) {
        double r02 = 2.0 * (qx * qz + qw * qy);
        double r22 = qw * qw - qx * qx - qy * qy + qz * qz;
        return {WrapDegrees(angleX), WrapDegrees(Atan2(r02, r22)), WrapDegrees(Atan2(r10, r11))};
    }
    double r00 = qw * qw + qx * qx - qy * qy - qz * qz;
    double r20 = 2.0 * (qx * qz - qw * qy);
    return {WrapDegrees(angleX), WrapDegrees(Atan2(-r20, r00)), 0.0F};
}

float Quaternion::eulerY() const {
    double qx = x;
    double qy = y;
    double qz = z;
    double qw = w;
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = qw * qw - qx * qx + qy * qy - qz * qz;
    double cosX = std::sqrt(r10 * r10 + r11 * r11);
    if (cosX > kGimbalCosine * (qx * qx + qy * qy + qz * qz + qw * qw)) {
        double r02 = 2.0 * (qx * qz + qw * qy);
        double r22 = qw * qw - qx * qx - qy * qy + qz * qz;
        return WrapDegrees(std::atan2(r02, r22));
    }
    double r00 = qw * qw + qx * qx - qy * qy - qz * qz;
    double r20 = 2.0 * (qx * qz - qw * qy);
    return WrapDegrees(std::atan2(-r20, r00));
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    float sqrMagnitude = axis.sqrMagnitude();
    if (sqrMagnitude < Vector3::kEpsilonNormalSqrt) {
        return identity();
    }
    float half = angle * Mathf::Deg2Rad * 0.5F;
    Vector3 v = axis * (std::sin(half) / std::sqrt(sqrMagnitude));
    return {v.x, v.y, v.z, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    float cosHalf = Mathf::Clamp(q.w, -1.0F, 1.0F);
    angle = 2.0F * std::acos(cosHalf) * Mathf::Rad2Deg;
    float sinHalf = std::sqrt(1.0F - cosHalf * cosHalf);
    if (sinHalf < 0.00001F) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3(q.x, q.y, q.z) / sinHalf;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    float forwardMagnitude = forward.magnitude();
    if (forwardMagnitude < Vector3::kEpsilon) {
        return identity();
    }
    Vector3 z = forward / forwardMagnitude;
    Vector3 x = Vector3::Cross(upwards, z);
    float rightMagnitude = x.magnitude();
    if (rightMagnitude < Vector3::kEpsilon) {
        return FromToRotation(Vector3::forward(), z);
    }
    x /= rightMagnitude;
    return FromBasis(x, Vector3::Cross(z, x), z);
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    Vector3 from = fromDirection.normalized();
    Vector3 to = toDirection.normalized();
    if (from.sqrMagnitude() == 0.0F || to.sqrMagnitude() == 0.0F) {
        return identity();
    }
    float cosine = Vector3::Dot(from, to);
    if (cosine >= 1.0F - kEpsilon) {
        return identity();
    }
    if (cosine <= -1.0F + kEpsilon) {
        // Opposite: half a turn about an axis across from, preferring the vertical so a level
        // direction turns round level.
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::up(), from);
        if (axis.sqrMagnitude() < 0.000001F) {
            axis = Vector3::ProjectOnPlane(Vector3::right(), from);
        }
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0F};
    }
    Vector3 axis = Vector3::Cross(from, to);
    return Normalize({axis.x, axis.y, axis.z, 1.0F + cosine});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0F);
    return dot > 1.0F - kEpsilon ? 0.0F : std::acos(dot) * 2.0F * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    if (cosine < 0.0F) {
        b = Scaled(b, -1.0F);
        cosine = -cosine;
    }
    if (cosine > 0.9995F) {
        return Normalize(Sum(Scaled(a, 1.0F - t), Scaled(b, t)));
    }
    float theta = std::acos(cosine);
    float sine = std::sin(theta);
    return Normalize(
        Sum(Scaled(a, std::sin((1.0F - t) * theta) / sine), Scaled(b, std::sin(t * theta) / sine)));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0F) {
        b = Scaled(b, -1.0F);
    }
    return Normalize(Sum(Scaled(a, 1.0F - t), Scaled(b, t)));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0F) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0F, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float magnitude = std::sqrt(Dot(q, q));
    if (magnitude < Mathf::Epsilon) {
        return identity();
    }
    return Scaled(q, 1.0F / magnitude);
}

}  // namespace engine
