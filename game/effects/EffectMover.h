#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

// Keeps a pooled effect with what it was shown on (a muzzle, a turret, a hull): after every frame's updates
// the effect stands at the same offset to its target, and with the flag also turns with it. Once the target
// is gone the effect stays where it last stood.
class EffectMover : public engine::Script {
public:
    // Fixes the effect's present offset in the target's frame.
    void SetTarget(engine::Transform* target, bool keepRotationOfTarget);
    void Move();
    engine::Transform* Target() const { return target.get(); }
    bool NeedKeepRotationOfTarget() const { return needKeepRotationOfTarget; }

    void LateUpdate() override { Move(); }

private:
    engine::Ref<engine::Transform> target;
    engine::Vector3 localPositionToTarget;
    bool needKeepRotationOfTarget = false;
};
