/*
 * Computes the radius of an ellipse at an angle and distances between world positions. The
 * overloads that take a component fetch its transform and pass on to the transform overloads, so
 * the measuring itself is left to Vector3::Distance.
 */
#include "game/core/math/MathF.h"

#include <cmath>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace Halvo {

float MathF::RadiusEllipse(float bigAxis, float littleAxis, float angle) {
    float theta = angle * 0.017453292F;
    float sin = std::sin(theta);
    float cos = std::cos(theta);
    // The big axis goes with the sine, so it drops out at angle 0. With 4 and 2 that gives 8 /
    // sqrt(4) = 4 at 0 degrees and 8 / sqrt(16) = 2 at 90.
    return bigAxis * littleAxis /
           std::sqrt(bigAxis * bigAxis * sin * sin + littleAxis * littleAxis * cos * cos);
}

float MathF::Distance(const engine::Transform& a, const engine::Transform& b) {
    return engine::Vector3::Distance(a.position(), b.position());
}

float MathF::Distance(const engine::Transform& a, engine::Vector3 point) {
    return engine::Vector3::Distance(a.position(), point);
}

float MathF::Distance(const engine::Transform& a, const engine::Component& b) {
    return Distance(a, *b.transform());
}

float MathF::Distance(const engine::Component& a, engine::Vector3 point) {
    return Distance(*a.transform(), point);
}

}  // namespace Halvo
