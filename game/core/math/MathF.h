#pragma once

#include "engine/math/fwd.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace Halvo {

class MathF {
public:
    // The radius of an ellipse with these semi-axes at the angle (degrees) from the big axis.
    static float RadiusEllipse(float bigAxis, float littleAxis, float angle);

    // Between world positions; a component stands for its transform.
    static float Distance(const engine::Transform& a, const engine::Transform& b);
    static float Distance(const engine::Transform& a, engine::Vector3 point);
    static float Distance(const engine::Transform& a, const engine::Component& b);
    static float Distance(const engine::Component& a, engine::Vector3 point);
};

}  // namespace Halvo
