/*
 * Implements a 4x4 float matrix: checked element access, transforms of points and directions, the
 * product, the determinant, the inverse and the builders. Indexed access goes through one table of
 * member pointers, which the inverse also uses to clear its result. Translate, Rotate, Scale and
 * LookAt are special cases of TRS, while Perspective and Ortho write their entries over a default
 * matrix, which is the identity. The product relies on the elements lying in memory column by
 * column.
 */
#include "engine/math/Matrix4x4.h"

#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

using Element = float Matrix4x4::*;

// Listed in storage order, so that the flat index is column * 4 + row; changing the order of the
// members means changing this table too.
constexpr Element kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float), "the elements lie column by column, without padding");

// Row and column are checked one by one, since the combined index could still be in range: row 4,
// column 0 would give 4 and silently reach m01.
Element ElementAt(int row, int column) {
    if (row < 0 || row > 3 || column < 0 || column > 3) {
        throw std::out_of_range("Invalid matrix index!");
    }
    // Row 1, column 3 gives 3 * 4 + 1 = 13, which is m13.
    return kElements[column * 4 + row];
}

Element ElementAt(int index) {
    if (index < 0 || index > 15) {
        throw std::out_of_range("Invalid matrix index!");
    }
    return kElements[index];
}

}  // namespace

float Matrix4x4::operator[](int index) const {
    return this->*ElementAt(index);
}
float& Matrix4x4::operator[](int index) {
    return this->*ElementAt(index);
}
float Matrix4x4::operator()(int row, int column) const {
    return this->*ElementAt(row, column);
}
float& Matrix4x4::operator()(int row, int column) {
    return this->*ElementAt(row, column);
}

Vector4 Matrix4x4::GetColumn(int index) const {
    const Matrix4x4& m = *this;
    return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    Matrix4x4& m = *this;
    // A bad index throws on this first write, before any element has changed.
    m(0, index) = column.x;
    m(1, index) = column.y;
    m(2, index) = column.z;
    m(3, index) = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const {
    const Matrix4x4& m = *this;
    return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    // The bottom row times (p, 1). For an affine matrix it is 1 and the division changes nothing;
    // for a perspective matrix it grows with depth. A point with w 0 has no finite image, and the
    // division then yields infinity or NaN.
    float w = 1.0F / (m30 * p.x + m31 * p.y + m32 * p.z + m33);
    return MultiplyPoint3x4(p) * w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Leaves out the fourth column, so a direction is turned and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
            m20 * v.x + m21 * v.y + m22 * v.z};
}

// A column of the product is the sum of a's columns, each times one element of b's column, four rows at a
// time in lanes: each element's products and sums are the ones a row-by-row sum makes, from zero, in the same
// order, so the results have the same bits (no fused multiply-add in this build).
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    using Lanes = float __attribute__((vector_size(16)));
    // After the copy c[i] holds column i of a, one row to a lane.
    Lanes c[4];
    std::memcpy(c, &a, sizeof c);
    const auto y = std::bit_cast<std::array<float, 16>>(b);
    // Written out: the compiler does not unroll the loops, which then cost as much as the sums.
    const auto column = [&c, &y](int at) {
        // at is the flat index of the first element of b's column. The leading zero matters for
        // signs: a sum of negative zeros alone stays -0, but started from +0 it becomes +0.
        return Lanes{} + c[0] * y[at] + c[1] * y[at + 1] + c[2] * y[at + 2] + c[3] * y[at + 3];
    };
    const Lanes result[4] = {column(0), column(4), column(8), column(12)};
    return std::bit_cast<Matrix4x4>(result);
}

// Both use the 2x2 minors of the top two and bottom two rows (Laplace expansion).
float Matrix4x4::determinant() const {
    // s0 to s5 are the minors of the top two rows for the column pairs 01, 02, 03, 12, 13 and 23;
    // c0 to c5 are those of the bottom two rows for the same pairs.
    float s0 = m00 * m11 - m10 * m01;
    float s1 = m00 * m12 - m10 * m02;
    float s2 = m00 * m13 - m10 * m03;
    float s3 = m01 * m12 - m11 * m02;
    float s4 = m01 * m13 - m11 * m03;
    float s5 = m02 * m13 - m12 * m03;
    float c5 = m22 * m33 - m32 * m23;
    float c4 = m21 * m33 - m31 * m23;
    float c3 = m21 * m32 - m31 * m22;
    float c2 = m20 * m33 - m30 * m23;
    float c1 = m20 * m32 - m30 * m22;
    float c0 = m20 * m31 - m30 * m21;
    // Each top minor meets the bottom minor of the two columns it leaves out, so the indices add
    // up to 5. For a scale of 2, 3, 4 only s0 = 6 and c5 = 4 are non-zero, and the result is 24.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

Matrix4x4 Matrix4x4::inverse() const {
    float s0 = m00 * m11 - m10 * m01;
    float s1 = m00 * m12 - m10 * m02;
    float s2 = m00 * m13 - m10 * m03;
    float s3 = m01 * m12 - m11 * m02;
    float s4 = m01 * m13 - m11 * m03;
    float s5 = m02 * m13 - m12 * m03;
    float c5 = m22 * m33 - m32 * m23;
    float c4 = m21 * m33 - m31 * m23;
    float c3 = m21 * m32 - m31 * m22;
    float c2 = m20 * m33 - m30 * m23;
    float c1 = m20 * m32 - m30 * m22;
    float c0 = m20 * m31 - m30 * m21;
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    Matrix4x4 r;
    // Only an exact zero counts as singular; a tiny determinant still goes on to the division.
    if (det == 0.0F) {
        // r starts as the identity, so its diagonal has to be cleared as well.
        for (Element e : kElements) {
            r.*e = 0.0F;
        }
        return r;
    }
    float inv = 1.0F / det;
    // Each entry is a signed 3x3 cofactor, transposed, over the determinant. The left two columns
    // of the result reuse the c minors and the right two the s minors. For a scale of 2, 4, 8, c5
    // is 8 and the determinant 64, so m00 = 4 * 8 / 64 = 0.5.
    r.m00 = (m11 * c5 - m12 * c4 + m13 * c3) * inv;
    r.m01 = (-m01 * c5 + m02 * c4 - m03 * c3) * inv;
    r.m02 = (m31 * s5 - m32 * s4 + m33 * s3) * inv;
    r.m03 = (-m21 * s5 + m22 * s4 - m23 * s3) * inv;
    r.m10 = (-m10 * c5 + m12 * c2 - m13 * c1) * inv;
    r.m11 = (m00 * c5 - m02 * c2 + m03 * c1) * inv;
    r.m12 = (-m30 * s5 + m32 * s2 - m33 * s1) * inv;
    r.m13 = (m20 * s5 - m22 * s2 + m23 * s1) * inv;
    r.m20 = (m10 * c4 - m11 * c2 + m13 * c0) * inv;
    r.m21 = (-m00 * c4 + m01 * c2 - m03 * c0) * inv;
    r.m22 = (m30 * s4 - m31 * s2 + m33 * s0) * inv;
    r.m23 = (-m20 * s4 + m21 * s2 - m23 * s0) * inv;
    r.m30 = (-m10 * c3 + m11 * c1 - m12 * c0) * inv;
    r.m31 = (m00 * c3 - m01 * c1 + m02 * c0) * inv;
    r.m32 = (-m30 * s3 + m31 * s1 - m32 * s0) * inv;
    r.m33 = (m20 * s3 - m21 * s1 + m22 * s0) * inv;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    // The constructor takes columns, so handing it the rows swaps the two.
    return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)};
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    return TRS(position, RotationMatrix(rotation), scale);
}

// rotation * v is the rotation's matrix turning v, so the columns are the same from either.
Matrix4x4 Matrix4x4::TRS(Vector3 position, const RotationMatrix& rotation, Vector3 scale) {
    // Scaling the turned axes, not the turned result, means a point is scaled first, then turned,
    // then moved by the position column.
    Vector3 right = rotation.Turn(Vector3::right()) * scale.x;
    Vector3 up = rotation.Turn(Vector3::up()) * scale.y;
    Vector3 forward = rotation.Turn(Vector3::forward()) * scale.z;
    return {Vector4(right), Vector4(up), Vector4(forward), Vector4(position.x, position.y, position.z, 1.0F)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 vector) {
    return TRS(vector, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
    return TRS(Vector3::zero(), rotation, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(Vector3 vector) {
    return TRS(Vector3::zero(), Quaternion::identity(), vector);
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // Half the view angle is what reaches from the axis to the top edge: 90 degrees gives tan 45 =
    // 1 and a cotangent of 1. The aspect must not be 0, nor zNear equal zFar, as both end up in
    // divisors.
    float cotangent = 1.0F / std::tan(fov * Mathf::Deg2Rad * 0.5F);
    float depth = zNear - zFar;
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    // With near 1 and far 100, z = -1 gives (101 - 200) / 99 = -1 over a w of 1, and z = -100
    // gives (10100 - 200) / 99 = 100 over a w of 100, which is 1.
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0F * zNear * zFar / depth;
    // Makes w equal to -z, the depth that MultiplyPoint divides by; m33 has to lose its default 1
    // for that to hold.
    m.m32 = -1.0F;
    m.m33 = 0.0F;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    m.m00 = 2.0F / (right - left);
    m.m11 = 2.0F / (top - bottom);
    // Negative because visible points have negative z. With near 0.5 and far 10, z = -0.5 gives (1
    // - 10.5) / 9.5 = -1. The bottom row stays that of the identity, so w is 1 and depth is
    // linear.
    m.m22 = -2.0F / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // When from and to coincide, LookRotation falls back to the identity, leaving just the move.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

}  // namespace engine
