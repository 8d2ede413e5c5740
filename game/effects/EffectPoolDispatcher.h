#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/ParticleSystem.h"

// The scene's keeper of short effects shown at a place and kept for their next showing: one pool per effect
// template, grown on demand to at most MAX_POOL_SIZE copies, every copy under the dispatcher's object. A
// scene that shows pooled effects holds one; a second one serves nothing.
class EffectPoolDispatcher : public engine::Script {
public:
    static constexpr int START_POOL_SIZE = 1;
    static constexpr int MAX_POOL_SIZE = 50;
    // Where a copy waits before its first showing.
    static constexpr engine::Vector3 PARKING_PLACE{0, -10000, 0};

    // One pooled copy of a template. Its particle system (the root's own, else the first among its
    // children) tells whether it is busy.
    class Effect {
    public:
        // Parks a new copy of the template, stopped. A template without particle systems gives a copy
        // that can't be played (`IsPlayable` false), left parked without a parent.
        template <class Original>
        explicit Effect(const Original& effect);

        bool IsPlayable() const;
        bool isFree() const;
        // Places, plays (children too) and returns the copy; it stays where it played once it is over.
        engine::GameObject* GetPlayedEffect(engine::Vector3 position, engine::Quaternion rotation);
        engine::Transform* transform() const { return transform_.get(); }
        engine::ParticleSystem* particleSystem() const { return particleSystem_.get(); }

    private:
        engine::Ref<engine::Transform> transform_;
        engine::Ref<engine::ParticleSystem> particleSystem_;
        // Its renderers are counted from its first showing on.
        bool marked_ = false;
    };

    // The copies of one template, in creation order; reuse is first fit in that order.
    class EffectPool {
    public:
        template <class Original>
        EffectPool(const Original& effect, int startPoolSize, int maxPoolSize, Effect first,
                   engine::Transform* parent);

        // A free copy, else a new one while the pool is below its maximum, else (logged) a copy of no pool
        // that is destroyed once its particles stop; a looping one is destroyed by the next such copy.
        engine::GameObject* GetEffect(engine::Vector3 position, engine::Quaternion rotation);
        // Refills the pool with `startPoolSize` new copies.
        void Init();
        // Forgets the copies; they stay in the scene.
        void Clear();

        int currentPoolSize() const { return static_cast<int>(effects.size()); }
        const std::vector<Effect>& Effects() const { return effects; }
        engine::GameObject* Instantiated() const { return instantiated.get(); }

    private:
        Effect Make() const;
        engine::GameObject* Find(engine::Vector3 position, engine::Quaternion rotation);
        engine::GameObject* Overflow(engine::Vector3 position, engine::Quaternion rotation);

        const engine::Template* templateAsset = nullptr;
        engine::Ref<engine::GameObject> templateObject;
        int startPoolSize;
        int maxPoolSize;
        std::vector<Effect> effects;
        engine::Ref<engine::GameObject> instantiated;
        engine::Ref<engine::Transform> parent;
    };

    // A copy of the template at the pose, active and with its particle systems playing: a free copy in
    // creation order, else a new one, else (the pool full) an error line and a copy of no pool, destroyed
    // once it is over (a looping one when the next copy of no pool is made). With `useEffectMover` the copy
    // then follows `moverTarget` through its EffectMover, keeping its offset to it, and copies the target's
    // rotation too with `keepRotationOfTarget`. None for no template or a template without particle systems,
    // and none, with an error line, while the scene has no dispatcher.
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
    // The pool of a template, none before its first request.
    const EffectPool* PoolOf(const engine::Object& effect) const;

    void Awake() override;
    void OnDestroy() override;

private:
    template <class Original>
    static engine::GameObject* Show(const Original* effect, engine::Vector3 position,
                                    engine::Quaternion rotation, bool useEffectMover,
                                    engine::Transform* moverTarget, bool keepRotationOfTarget);

    // By the template's instance id.
    std::map<int, EffectPool> effectPoolsDict;
    // Templates whose copy has no particle system: logged once, never shown.
    std::set<int> unplayable;
};
