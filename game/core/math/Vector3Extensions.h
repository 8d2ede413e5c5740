#pragma once

#include <cmath>

#include "engine/math/Vector.h"
#include "game/core/math/fwd.h"

class Vector3Extensions {
public:
    // (x, 0, z) at length 1, or zero when it is (nearly) zero.
    static engine::Vector3 GetHorizontalIdentity(engine::Vector3 v);
    // (0, 1, 0), (0, -1, 0), or zero when y is (nearly) zero.
    static engine::Vector3 GetVerticalIdentity(engine::Vector3 v);
    static engine::Vector3 RotatePointAroundPivot(engine::Vector3 point, engine::Vector3 pivot,
                                                  engine::Vector3 eulerAngles);
    // Inline: every moving vehicle asks each step.
    static bool IsNaNAny(engine::Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

    static engine::Vector3 SetX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vector3 SetY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vector3 SetZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    // An axis outside X, Y and Z leaves the vector as it is.
    static engine::Vector3 SetAxes(engine::Vector3 v, Halvo::Axis axis, float value);
    static engine::Vector3 AddX(engine::Vector3 v, float amount) { return {v.x + amount, v.y, v.z}; }
    static engine::Vector3 AddY(engine::Vector3 v, float amount) { return {v.x, v.y + amount, v.z}; }
    static engine::Vector3 AddZ(engine::Vector3 v, float amount) { return {v.x, v.y, v.z + amount}; }
};
