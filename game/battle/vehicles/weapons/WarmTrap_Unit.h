#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/weapons/BattleItem.h"

namespace engine {
class ParticleSystem;
}

// A heat trap: it drifts away from where it was released for about a second, slowing down, burns for the
// length of its particle effect and then removes itself on this client. It deals no damage.
class WarmTrap_Unit : public BattleItem {
public:
    // Template-set: its main duration is the trap's lifetime.
    engine::Ref<engine::ParticleSystem> timeToLife;
    // Metres per second.
    float speed = 55;
    // In the trap's own space.
    engine::Vector3 direction;
    // Seconds of drift left.
    float timerToStopMoving = 1;

    void TerminateEffect();
    const char* ClassName() const override { return "WarmTrap_Unit"; }

    void Start() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;
};
