#pragma once

#include <map>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

// The scene's keeper of short effects shown at a place and kept for their next showing: one pool per effect
// template, grown on demand to at most MAX_POOL_SIZE copies, every copy under the dispatcher's object. A
// scene that shows pooled effects holds one; a second one serves nothing.
class EffectPoolDispatcher : public engine::Script {
public:
    static constexpr int MAX_POOL_SIZE = 50;

    // A copy of the template at the pose, active and with its particle systems playing: a copy whose
    // effect is over, else a new one, else (the pool full) the one shown longest ago. With `useEffectMover`
    // the copy then follows `moverTarget` through its EffectMover, keeping its offset to it, and copies the
    // target's rotation too with `keepRotationOfTarget`. None for no template, and none, with an error line,
    // while the scene has no dispatcher.
    static engine::GameObject* GetFromPool(const engine::Template* effect, engine::Vector3 position,
                                           engine::Quaternion rotation, bool useEffectMover = false,
                                           engine::Transform* moverTarget = nullptr,
                                           bool keepRotationOfTarget = false);
    // The same for an effect template that is an object of a loaded tree (an inactive child of a vehicle).
    static engine::GameObject* GetFromPool(const engine::GameObject* effect, engine::Vector3 position,
                                           engine::Quaternion rotation, bool useEffectMover = false,
                                           engine::Transform* moverTarget = nullptr,
                                           bool keepRotationOfTarget = false);
    // Where pooled copies live; none without a dispatcher.
    static engine::Transform* GetEffectsParent();

    void Awake() override;
    void OnDestroy() override;

private:
    struct Pool {
        std::vector<engine::Ref<engine::GameObject>> copies;
        std::size_t oldest = 0;
    };

    template <class Original>
    static engine::GameObject* Show(const Original* effect, engine::Vector3 position,
                                    engine::Quaternion rotation, bool useEffectMover,
                                    engine::Transform* moverTarget, bool keepRotationOfTarget);
    template <class Original>
    engine::GameObject* Take(Pool& pool, const Original& effect);

    // By the template's instance id.
    std::map<int, Pool> effectPoolsDict;
};
