#pragma once

#include "engine/base/Object.h"
#include "engine/render/fwd.h"
#include "game/battle/props/CollisionBase.h"

// A prop that plays one effect when something runs into it and another when it comes off.
class CollisionWithParticleSystem : public CollisionBase {
public:
    void CollisionAction(bool isEnter) override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::ParticleSystem> particleSystemEnter;
    engine::Ref<engine::ParticleSystem> particleSystemExit;
};
