/*
 * Reads position and axes straight from the columns of a transform matrix and combines them into
 * an offset position.
 */
#pragma once

#include "engine/math/Matrix4x4.h"

class MatrixExtensions {
public:
    // Column 3, the translation.
    static engine::Vector3 Position(const engine::Matrix4x4& m) { return {m.m03, m.m13, m.m23}; }
    // Column 2, which keeps any scale in the matrix.
    static engine::Vector3 Forward(const engine::Matrix4x4& m) { return {m.m02, m.m12, m.m22}; }
    static engine::Vector3 Up(const engine::Matrix4x4& m) { return {m.m01, m.m11, m.m21}; }
    // Column 0, the right axis.
    static engine::Vector3 Rigth(const engine::Matrix4x4& m) { return {m.m00, m.m10, m.m20}; }
    // The offsets run along the matrix's own axes and are stretched by its scale: with a z scale
    // of 2, a forward of 3 moves 6 units.
    static engine::Vector3 MovedPosition(const engine::Matrix4x4& m, float forward, float up, float right) {
        return Position(m) + Forward(m) * forward + Up(m) * up + Rigth(m) * right;
    }
};
