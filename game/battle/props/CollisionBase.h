#pragma once

#include "engine/object/Script.h"

// The base of map props that react to collisions and to shell hits.
class CollisionBase : public engine::Script {
public:
    bool selfReaction = false;

    // A shell that hits the object calls it with true.
    virtual void CollisionAction(bool /*isEnter*/) {}

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void Fields(engine::FieldVisitor& f) override;
};
