#pragma once

#include "engine/object/fwd.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

// Effects shown at a place and kept for their next showing: one pool per effect template, grown on demand
// to at most MAX_POOL_SIZE copies, all under one parent object of the scene.
class EffectPoolDispatcher {
public:
    // This client's share of the pools.
    struct State;

    static constexpr int MAX_POOL_SIZE = 50;

    // A copy of the template at the pose, active and with its particle systems playing: a copy whose
    // effect is over, else a new one, else (the pool full) the one shown longest ago. None for no template.
    static engine::GameObject* GetFromPool(const engine::GameObject* prefab, engine::Vector3 position,
                                           engine::Quaternion rotation);
};
