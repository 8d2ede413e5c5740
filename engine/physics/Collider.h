#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/HierarchyClock.h"
#include "engine/physics/fwd.h"

namespace engine {

// A shape of an object in its scene's physics world. A trigger reports what enters it and blocks
// nothing; casts find it like any other unless they are asked to skip triggers.
class Collider : public Behaviour {
public:
    // Which of the final kinds below it is, told without a look at its type.
    enum class Shape : uint8_t { Box, Sphere, Capsule, Mesh };

    explicit Collider(Shape shape);
    ~Collider() override;
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger) {
        isTrigger_ = isTrigger;
        ShapeChanged();
        ActivityClock::Tick();
    }
    // The body that moves this shape: the nearest Rigidbody on its object or above it, null for a shape
    // fixed in the world.
    Rigidbody* attachedRigidbody() const;
    // The box in world space that holds the whole shape.
    virtual Bounds bounds() const = 0;
    // Whether a world point lies inside the shape (its surface counts as inside).
    virtual bool ContainsPoint(Vector3 point) const = 0;

    void Fields(FieldVisitor& f) override;

    // Changes with every change of the shape's own values, so that the world can tell a body whose
    // colliders stayed as they were without reading them all again.
    uint32_t shapeVersion() const { return shapeVersion_; }
    Shape shape() const { return shape_; }
    // Its place in the order the world met its colliders, which orders the pairs it tells of.
    uint64_t order() const { return order_; }

protected:
    void ShapeChanged() { ++shapeVersion_; }
    // Which colliders take part is gathered again at the next sync.
    void OnEnabledChanged() override { ActivityClock::Tick(); }

private:
    friend class PhysicsWorlds;
    // Null once the worlds are gone: a template's prototype may outlive them.
    PhysicsWorlds* worlds_;
    uint64_t order_ = 0;
    bool isTrigger_ = false;
    Shape shape_;
    uint32_t shapeVersion_ = 0;
};

// A box in the object's space, turned and scaled with it.
class BoxCollider final : public Collider {
public:
    static constexpr Shape kShape = Shape::Box;
    BoxCollider() : Collider(kShape) {}

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) {
        center_ = center;
        ShapeChanged();
    }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size) {
        size_ = size;
        ShapeChanged();
    }

    Bounds bounds() const override;
    bool ContainsPoint(Vector3 point) const override;

    void Fields(FieldVisitor& f) override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3(1, 1, 1);
};

// A ball in the object's space; the largest of the object's scales scales its radius.
class SphereCollider final : public Collider {
public:
    static constexpr Shape kShape = Shape::Sphere;
    SphereCollider() : Collider(kShape) {}

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) {
        center_ = center;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    float worldRadius() const;

    Bounds bounds() const override;
    bool ContainsPoint(Vector3 point) const override;

    void Fields(FieldVisitor& f) override;

private:
    Vector3 center_;
    float radius_ = 0.5F;
};

// A capsule along the object's X (0), Y (1) or Z (2) axis; `height` spans both caps.
class CapsuleCollider final : public Collider {
public:
    static constexpr Shape kShape = Shape::Capsule;
    CapsuleCollider() : Collider(kShape) {}

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) {
        center_ = center;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        ShapeChanged();
    }
    int direction() const { return direction_; }
    void SetDirection(int direction) {
        direction_ = direction;
        ShapeChanged();
    }
    float worldRadius() const;
    // The centres of the two caps in world space.
    void WorldSegment(Vector3& point1, Vector3& point2) const;

    Bounds bounds() const override;
    bool ContainsPoint(Vector3 point) const override;

    void Fields(FieldVisitor& f) override;

private:
    Vector3 center_;
    float radius_ = 0.5F;
    float height_ = 2;
    int direction_ = 1;
};

// Triangles in the object's space (map geometry): three indices a triangle. Fixed in the world.
class MeshCollider final : public Collider {
public:
    static constexpr Shape kShape = Shape::Mesh;
    MeshCollider() : Collider(kShape) {}

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int32_t>& triangles() const { return triangles_; }
    // Triangles naming a vertex the list does not hold are left out.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles);
    // The model (see Meshes) whose triangles it takes, every part's, corners shared where they meet; empty
    // when it holds triangles of its own. A name that is no model leaves it without triangles.
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string mesh);
    // Changes with every SetMesh, so the world knows to rebuild the shape.
    int version() const { return version_; }

    Bounds bounds() const override;
    // A mesh has no inside.
    bool ContainsPoint(Vector3 point) const override;

    // "mesh", a model by name, or "vertices" and "triangles", as a map document holds its islands and rocks.
    void Fields(FieldVisitor& f) override;

private:
    void TakeModel();

    std::string mesh_;
    std::vector<Vector3> vertices_;
    std::vector<int32_t> triangles_;
    int version_ = 0;
};

}  // namespace engine
