#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

// A map object that moves and turns on its own, wandering at random when asked to.
class MovingObject : public engine::Script {
public:
    float speed = 5;
    // In the object's own space.
    engine::Vector3 direction = engine::Vector3(0, 0, 1);
    bool randomDirectionEnabled = false;
    bool verticalDirectionEnabled = false;
    // Degrees a second.
    float rotationSpeed = 10;
    float changeDirectionSeconds = 5;
    float changeRotationSeconds = 2.5F;
    engine::Quaternion targetRotation = engine::Quaternion::identity();

    void ChangeDirection();
    void ChangeRotation();

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static engine::Vector3 RandomOnUnitSphere();
};
