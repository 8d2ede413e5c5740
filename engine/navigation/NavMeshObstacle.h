#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

enum class NavMeshObstacleShape : int32_t { Capsule = 0, Box = 1 };

// A moving shape that agents steer round, or that cuts a hole in the navigation mesh while it carves.
// Headless, it records its shape and carving; no navigation mesh is cut.
class NavMeshObstacle final : public Behaviour {
public:
    NavMeshObstacleShape shape() const { return shape_; }
    void SetShape(NavMeshObstacleShape shape) { shape_ = shape; }
    // In the object's space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }
    bool carving() const { return carving_; }
    void SetCarving(bool carving) { carving_ = carving; }

    void Fields(FieldVisitor& f) override;

private:
    NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
    Vector3 center_;
    Vector3 size_ = Vector3(1, 1, 1);
    bool carving_ = false;
};

}  // namespace engine
