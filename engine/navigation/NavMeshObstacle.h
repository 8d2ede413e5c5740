#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

class Engine;

enum class NavMeshObstacleShape : int32_t { Capsule = 0, Box = 1 };

// A moving shape that cuts a hole in the navigation mesh while it carves and is enabled in a scene (see
// NavMesh.h): a box turned with its object about the vertical, or an upright cylinder as wide as the larger
// of its x and z sizes. The hole is grown by the agent radius, so that agents' centres keep clear of the
// shape.
class NavMeshObstacle final : public Behaviour {
public:
    NavMeshObstacle();
    NavMeshObstacle(const NavMeshObstacle&) = delete;
    NavMeshObstacle& operator=(const NavMeshObstacle&) = delete;

    NavMeshObstacleShape shape() const { return shape_; }
    void SetShape(NavMeshObstacleShape shape);
    // In the object's space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    bool carving() const { return carving_; }
    void SetCarving(bool carving);

    void Fields(FieldVisitor& f) override;
    // Changes with every change of the shape, the carving or the switch, so the mesh knows to cut it anew.
    uint32_t changeVersion() const { return changeVersion_; }

protected:
    void OnEnabledChanged() override;

private:
    void Changed();

    Engine* engine_;
    uint32_t changeVersion_ = 0;
    NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
    Vector3 center_;
    Vector3 size_ = Vector3(1, 1, 1);
    bool carving_ = false;
};

}  // namespace engine
