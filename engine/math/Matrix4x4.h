#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// Column-vector convention (M * p); mRC is row R, column C, stored column by column.
struct Matrix4x4 {
    float m00 = 1.0F, m10 = 0.0F, m20 = 0.0F, m30 = 0.0F;
    float m01 = 0.0F, m11 = 1.0F, m21 = 0.0F, m31 = 0.0F;
    float m02 = 0.0F, m12 = 0.0F, m22 = 1.0F, m32 = 0.0F;
    float m03 = 0.0F, m13 = 0.0F, m23 = 0.0F, m33 = 1.0F;

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : m00(column0.x),
          m10(column0.y),
          m20(column0.z),
          m30(column0.w),
          m01(column1.x),
          m11(column1.y),
          m21(column1.z),
          m31(column1.w),
          m02(column2.x),
          m12(column2.y),
          m22(column2.z),
          m32(column2.w),
          m03(column3.x),
          m13(column3.y),
          m23(column3.z),
          m33(column3.w) {}

    static constexpr Matrix4x4 identity() { return {}; }

    // Column-major index 0..15.
    float operator[](int index) const;
    float& operator[](int index);
    float operator()(int row, int column) const;
    float& operator()(int row, int column);

    Vector4 GetColumn(int index) const;
    void SetColumn(int index, Vector4 column);
    Vector4 GetRow(int index) const;

    // Divides by the resulting w, for projections.
    Vector3 MultiplyPoint(Vector3 point) const;
    // For affine matrices: ignores the bottom row.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    Vector3 MultiplyVector(Vector3 vector) const;

    // All zeros when the matrix is singular (determinant 0).
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // The same from the rotation's matrix, where one is kept: each entry the same to the bit.
    static Matrix4x4 TRS(Vector3 position, const RotationMatrix& rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 vector);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 vector);
    // Clip-space projection looking down -Z, depth mapped to -1..1; fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Places an object at from with its forward towards to (not a view matrix).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
