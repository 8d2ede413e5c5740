#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

// A walking machine tried out on its own: the movement input blends the model's walk and turn, the turret
// input turns the upper body. It is no battle vehicle: nothing is sent and nothing hurts it.
class MechController : public engine::Script {
public:
    float walkSpeed = 1;
    float turnSpeed = 1;
    // Degrees a second at full turret input.
    float bodyRotationSpeed = 100;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Animator> animator;

    virtual bool FireButtonPressed() const;
    virtual float TurretAxisControl() const;
    virtual float XAxisControl() const;
    virtual float YAxisControl() const;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static constexpr float TUNING_STEP = 0.05F;
};
