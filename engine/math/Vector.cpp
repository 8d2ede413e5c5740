/*
 * Implements the parts of the 2, 3 and 4 component vectors that need a range check, a root or a
 * branch. The arithmetic the types share sits in templates and helpers at the top, and the members
 * below mostly forward to them, so a change to a helper changes several types at once.
 */
#include "engine/math/Vector.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Pointers to members give indexed access without treating the fields as an array. Their order
// here decides which index reads which field.
constexpr float Vector2::*kVector2Fields[] = {&Vector2::x, &Vector2::y};
constexpr float Vector3::*kVector3Fields[] = {&Vector3::x, &Vector3::y, &Vector3::z};
constexpr float Vector4::*kVector4Fields[] = {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};

// N is deduced from the table, so the range check follows its size. The type name only serves the
// error message.
template <typename V, int N>
float V::*FieldAt(float V::*const (&fields)[N], int index, const char* type) {
    if (index < 0 || index >= N) {
        throw std::out_of_range(std::string("Invalid ") + type + " index!");
    }
    return fields[index];
}

// Shared by Vector2 and Vector3: the magnitudes' product guards against zero-length inputs.
float AngleFromDot(float dot, float sqrMagnitudeProduct, float epsilonNormalSqrt) {
    float denominator = std::sqrt(sqrMagnitudeProduct);
    if (denominator < epsilonNormalSqrt) {
        return 0.0F;
    }
    // Rounding can push the ratio just past 1 for parallel vectors, where acos would return NaN,
    // hence the clamp.
    return std::acos(Mathf::Clamp(dot / denominator, -1.0F, 1.0F)) * Mathf::Rad2Deg;
}

template <typename V>
V MoveTowardsImpl(V current, V target, float maxDistanceDelta) {
    V toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    // The zero test also covers a negative delta, which skips the second test and would otherwise
    // divide by zero below.
    if (sqrDistance == 0.0F ||
        (maxDistanceDelta >= 0.0F && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // A negative delta moves away from the target: from 0 towards 10, a delta of 3 gives 3 and one
    // of -3 gives -3.
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <typename V>
V NormalizedImpl(V v) {
    float magnitude = v.magnitude();
    return magnitude > V::kEpsilon ? v / magnitude : V{};
}

template <typename V>
V ClampMagnitudeImpl(V v, float maxLength) {
    float sqrMagnitude = v.sqrMagnitude();
    // Comparing squares saves the root for vectors that are already short enough.
    if (sqrMagnitude > maxLength * maxLength) {
        return v / std::sqrt(sqrMagnitude) * maxLength;
    }
    return v;
}

}  // namespace

float Vector2::operator[](int index) const {
    return this->*FieldAt(kVector2Fields, index, "Vector2");
}
float& Vector2::operator[](int index) {
    return this->*FieldAt(kVector2Fields, index, "Vector2");
}

Vector2 Vector2::normalized() const {
    return NormalizedImpl(*this);
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return AngleFromDot(Dot(from, to), from.sqrMagnitude() * to.sqrMagnitude(), kEpsilonNormalSqrt);
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product is positive when the turn goes from +x towards +y, and gives the angle
    // its sign.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    return ClampMagnitudeImpl(vector, maxLength);
}

float Vector3::operator[](int index) const {
    return this->*FieldAt(kVector3Fields, index, "Vector3");
}
float& Vector3::operator[](int index) {
    return this->*FieldAt(kVector3Fields, index, "Vector3");
}

Vector3 Vector3::normalized() const {
    return NormalizedImpl(*this);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    return AngleFromDot(Dot(from, to), from.sqrMagnitude() * to.sqrMagnitude(), kEpsilonNormalSqrt);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Reversing the axis flips the sign.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    float sqrMagnitude = Dot(onNormal, onNormal);
    if (sqrMagnitude < Mathf::Epsilon) {
        return zero();
    }
    // Dividing by the squared length means onNormal need not be of unit length.
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    float sqrMagnitude = Dot(planeNormal, planeNormal);
    if (sqrMagnitude < Mathf::Epsilon) {
        // A normal this short defines no plane, so nothing is removed.
        return vector;
    }
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrMagnitude);
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    return ClampMagnitudeImpl(vector, maxLength);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The floor keeps the division below finite for a smooth time of zero.
    smoothTime = Mathf::Max(0.0001F, smoothTime);
    float omega = 2.0F / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it. With a smooth time of 0.5 and a step of 0.1, omega
    // is 4, x is 0.4 and decay about 0.670, as is exp(-0.4).
    float decay = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
    Vector3 originalTarget = target;
    // Shortening the gap limits the speed. The target is then moved to match, so the real one is
    // kept for the overshoot test.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // A positive dot product means the step went past the real target, so it lands there and
    // stops.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0F) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

float Vector4::operator[](int index) const {
    return this->*FieldAt(kVector4Fields, index, "Vector4");
}
float& Vector4::operator[](int index) {
    return this->*FieldAt(kVector4Fields, index, "Vector4");
}

Vector4 Vector4::normalized() const {
    return NormalizedImpl(*this);
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(Vector4 vector, Vector4 onNormal) {
    float sqrMagnitude = Dot(onNormal, onNormal);
    // Too short a vector gives no direction to project on and would make the division below blow
    // up.
    if (sqrMagnitude < Mathf::Epsilon) {
        return zero();
    }
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

}  // namespace engine
