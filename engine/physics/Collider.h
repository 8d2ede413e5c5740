#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/physics/fwd.h"

namespace engine {

// A shape of an object that ray casts find. A trigger is found like any other.
class Collider : public Behaviour {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }
    // The box in world space that holds the whole shape.
    virtual Bounds bounds() const = 0;
    // Whether a world point lies inside the shape (its surface counts as inside).
    virtual bool ContainsPoint(Vector3 point) const = 0;

    void Fields(FieldVisitor& f) override;

private:
    bool isTrigger_ = false;
};

// A box in the object's space, turned and scaled with it.
class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }

    Bounds bounds() const override;
    bool ContainsPoint(Vector3 point) const override;

    void Fields(FieldVisitor& f) override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3(1, 1, 1);
};

}  // namespace engine
