#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/loop/Engine.h"
#include "engine/physics/fwd.h"

namespace engine {

// The physics worlds of one engine: one per loaded scene, made when the scene's first collider
// comes in and dropped once the scene is gone. Stepped after the scripts' FixedUpdate of each
// fixed step, in the order the scenes were loaded and the colliders made, so that the same inputs
// step to the same state.
class PhysicsWorlds final : public Engine::System {
public:
    explicit PhysicsWorlds(Engine& engine);
    ~PhysicsWorlds() override;
    PhysicsWorlds(const PhysicsWorlds&) = delete;
    PhysicsWorlds& operator=(const PhysicsWorlds&) = delete;

    static PhysicsWorlds& Of(Engine& engine) { return engine.GetSystem<PhysicsWorlds>(); }
    // The current engine's, kept at hand for the engine that asked last: queries come many a frame.
    static PhysicsWorlds& Current() {
        Engine& engine = Engine::Current();
        return lastAsked_.engine == &engine && lastAsked_.worlds != nullptr ? *lastAsked_.worlds : Ask(engine);
    }

    void Add(Collider* collider);
    void Remove(Collider* collider);
    // A body that comes or goes regroups the colliders beneath it before the next query or step.
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void BodiesChanged() { changed_ = true; }
    // Wheels step in the order they were made.
    void Add(WheelCollider* wheel);
    void Remove(WheelCollider* wheel);
    // A body's MoveRotation asked or dropped: the next step turns the bodies that asked.
    void MoveAsked() { ++moves_; }
    void MoveDropped() { --moves_; }
    void FixedStep() override;
    // What touched a collider that goes hears it leave, before it is gone.
    void BeforeDestroy(Object& object) override;

    // Which layers meet: a pair whose collision is ignored passes through each other.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    bool LayersCollide(int layer1, int layer2) const;
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    int defaultSolverIterations() const { return defaultSolverIterations_; }
    // A solver runs at least once a step; fewer would leave every contact unsolved.
    void SetDefaultSolverIterations(int count) { defaultSolverIterations_ = std::max(count, 1); }

    // The number of worlds and of bodies in them, for tests of what a scene leaves behind.
    int WorldCount() const;
    int BodyCount() const;

    struct Impl;
    // Brings the worlds up to date with the objects' transforms, shapes and activity.
    // `stepNext`: a step follows at once, which brings the bodies' boxes up to date itself.
    Impl& Synced(bool stepNext = false);
    // The worlds for a query: brought up to date once a frame, after colliders come or go, and on
    // request, so that queries cost no more than the casts themselves.
    Impl& ForQuery() {
        if (changed_ || syncedFrame_ != engine_.TimeNow().frameCount)
            Synced();
        return *impl_;
    }
    void SyncTransforms();

private:
    // The worlds of the engine that asked last; they forget themselves here when they go, so that an engine
    // made later at the same address finds its own.
    struct LastAsked {
        const Engine* engine;
        PhysicsWorlds* worlds;
    };
    static inline constinit LastAsked lastAsked_{nullptr, nullptr};
    static PhysicsWorlds& Ask(Engine& engine);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    int syncedFrame_ = -1;
    bool changed_ = true;
    uint32_t ignored_[32] = {};
    bool queriesHitTriggers_ = true;
    // Bullet's own default, which every world's solver takes at each step.
    int defaultSolverIterations_ = 10;
    int moves_ = 0;
};

}  // namespace engine
