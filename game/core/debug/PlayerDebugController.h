#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine {
class Rigidbody;
}

// A testers' mover for a body in a scene: W, A, S and D push it, Q and E turn it (it stops turning when
// neither is held), Space throws it up.
class PlayerDebugController : public engine::Script {
public:
    float moveForceAmount = 50;
    float torqueForceAmount = 0.25F;
    float jumpForceAmount = 500;
    engine::Ref<engine::Rigidbody> rigidbody;

    void Awake() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;
};
