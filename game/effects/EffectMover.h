#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

namespace engine {
class ParticleSystem;
}

// Keeps a pooled effect with what it was shown on (a muzzle, a turret, a hull): after every frame's updates
// the effect stands at the same offset to its target, and with the flag also turns with it. Once the target
// is gone the effect stays where it last stood. An effect whose particles are over shows nothing: its mover
// rests (disabled) until the pool shows the effect again, and the effect stays where it last stood meanwhile.
class EffectMover : public engine::Script {
public:
    // Fixes the effect's present offset in the target's frame.
    void SetTarget(engine::Transform* target, bool keepRotationOfTarget);
    void Move();
    // The effect plays again: the mover follows its target from this frame on.
    void Wake();
    engine::Transform* Target() const { return target.get(); }
    bool NeedKeepRotationOfTarget() const { return needKeepRotationOfTarget; }

    void LateUpdate() override;

private:
    bool Over();

    engine::Ref<engine::Transform> target;
    engine::Vector3 localPositionToTarget;
    bool needKeepRotationOfTarget = false;
    // The effect's particle systems, its own and its children's, found once.
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    bool particlesFound = false;
};
