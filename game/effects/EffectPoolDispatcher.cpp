/*
 * Shows effects from pools of reusable copies, one pool for each source effect, keyed by its
 * instance ID. Both GetFromPool overloads lead to Show, which finds the serving dispatcher, makes
 * the pool on first use and asks it for a copy. The pool replays a free copy, makes a new one
 * while it has room, or falls back to a copy outside the pool. Show then attaches the copy to a
 * target if asked. Nobody hands a copy back: it is free again once its particles stop.
 */
#include "game/effects/EffectPoolDispatcher.h"

#include <string>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRecord.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "game/core/debug/DT.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/EffectMover.h"

ENGINE_REGISTER_COMPONENT(EffectPoolDispatcher, "EffectPoolDispatcher");

namespace {

// Holds the dispatcher that serves the static calls, from its Awake to its OnDestroy. Outside that
// time it gives null, which the callers here check for.
constexpr core::InstanceSlot<EffectPoolDispatcher> instance{};

// A system on the object itself comes before one on a child. Inactive children are searched too,
// as a copy may not have been activated yet.
engine::ParticleSystem* ParticlesOf(const engine::GameObject& copy) {
    if (auto* own = copy.GetComponent<engine::ParticleSystem>())
        return own;
    return copy.GetComponentInChildren<engine::ParticleSystem>(true);
}

// Counted as effect drawing for as long as the copy lives.
void MarkRenderers(const engine::GameObject& copy) {
    for (engine::Renderer* renderer : copy.GetComponentsInChildren<engine::Renderer>(true))
        engine::RenderRecord::Mark(*renderer, engine::RenderKind::Effect);
}

}  // namespace

// Makes a copy and parks it, stopped, until it is shown. Without a particle system the constructor
// leaves early and the effect stays unplayable; Show then destroys the copy.
template <class Original>
EffectPoolDispatcher::Effect::Effect(const Original& effect) {
    engine::GameObject* copy = engine::Instantiate(&effect, PARKING_PLACE, engine::Quaternion::identity());
    transform_ = copy->transform();
    particleSystem_ = ParticlesOf(*copy);
    if (!particleSystem_) {
        DT::LogError(copy, "There is no ParticleSystem component on effect");
        return;
    }
    copy->transform()->SetParent(GetEffectsParent(), true);
    // A copy that started playing when it was made would look busy to isFree, and the pool would
    // not hand it out.
    if (particleSystem_->isPlaying())
        particleSystem_->Stop(true);
}

bool EffectPoolDispatcher::Effect::IsPlayable() const {
    return transform_ && particleSystem_;
}

bool EffectPoolDispatcher::Effect::isFree() const {
    // A looping copy stays busy until something stops it, so it holds its place in the pool.
    return IsPlayable() && !particleSystem_->isPlaying();
}

engine::GameObject* EffectPoolDispatcher::Effect::GetPlayedEffect(engine::Vector3 position,
                                                                  engine::Quaternion rotation) {
    engine::GameObject* copy = transform_->gameObject();
    // Placed before it is activated and played, so it does not start at its previous place.
    transform_->SetPositionAndRotation(position, rotation);
    transform_->SetParent(GetEffectsParent(), true);
    // Vehicles carry their effect templates inactive, and so are their copies.
    copy->SetActive(true);
    particleSystem_->Play(true);
    // A mover that rested while the copy was over follows its target again.
    if (auto* mover = copy->GetComponent<EffectMover>())
        mover->Wake();
    // Done at the first showing only; later showings of the same copy skip the search for
    // renderers.
    if (!marked_) {
        MarkRenderers(*copy);
        marked_ = true;
    }
    return copy;
}

// The pool remembers its source either as a template asset or as a live object, and Make copies
// whichever is set. The first copy comes from Show, which has already made one to find out whether
// the effect can be played.
template <class Original>
EffectPoolDispatcher::EffectPool::EffectPool(const Original& effect, int startPoolSize, int maxPoolSize,
                                             Effect first, engine::Transform* parent)
    : startPoolSize(startPoolSize), maxPoolSize(maxPoolSize), parent(parent) {
    if constexpr (std::is_same_v<Original, engine::Template>)
        templateAsset = &effect;
    else
        templateObject = const_cast<engine::GameObject*>(&effect);
    effects.reserve(static_cast<std::size_t>(maxPoolSize));
    effects.push_back(std::move(first));
}

EffectPoolDispatcher::Effect EffectPoolDispatcher::EffectPool::Make() const {
    if (templateAsset != nullptr)
        return Effect(*templateAsset);
    return Effect(*templateObject);
}

void EffectPoolDispatcher::EffectPool::Init() {
    effects.clear();
    effects.reserve(static_cast<std::size_t>(maxPoolSize));
    for (int i = 0; i < startPoolSize; ++i)
        effects.push_back(Make());
}

void EffectPoolDispatcher::EffectPool::Clear() {
    effects.clear();
}

engine::GameObject* EffectPoolDispatcher::EffectPool::GetEffect(engine::Vector3 position,
                                                                engine::Quaternion rotation) {
    engine::GameObject* copy = Find(position, rotation);
    // Copies of no pool live under the pool's parent too, so they go with it.
    if (parent && copy->transform()->parent() != parent.get())
        copy->transform()->SetParent(parent.get(), true);
    return copy;
}

engine::GameObject* EffectPoolDispatcher::EffectPool::Find(engine::Vector3 position,
                                                           engine::Quaternion rotation) {
    // A copy somebody else destroyed can't be shown again; its place is taken by a new one. Dropping them
    // on the way keeps the pool's size true whenever the walk reaches its end.
    for (auto it = effects.begin(); it != effects.end();) {
        if (!it->transform()) {
            it = effects.erase(it);
            continue;
        }
        // The walk takes the first free copy in the list, so the later ones come into use only
        // while the earlier ones are playing.
        if (it->isFree())
            return it->GetPlayedEffect(position, rotation);
        ++it;
    }
    // The walk has passed every entry by now, so each one left exists and is busy or unplayable.
    // Below the limit the pool gains a copy, and at the limit the effect is shown outside it.
    if (currentPoolSize() < maxPoolSize) {
        effects.push_back(Make());
        return effects.back().GetPlayedEffect(position, rotation);
    }
    return Overflow(position, rotation);
}

// Shows the effect with a copy that is not entered in the list, so it is never reused and does not
// count towards the pool's size.
engine::GameObject* EffectPoolDispatcher::EffectPool::Overflow(engine::Vector3 position,
                                                               engine::Quaternion rotation) {
    engine::Debug::LogError("Overflow effects stack");
    // A looping copy never ends by itself: the pool's last such copy gives way to the new one, so a
    // full pool of a looping template holds one copy more at most.
    if (engine::GameObject* previous = instantiated.get()) {
        const engine::ParticleSystem* particles = ParticlesOf(*previous);
        // A previous copy that does not loop is left to play out, and its own stop callback
        // destroys it.
        if (particles != nullptr && particles->loop())
            engine::Object::Destroy(previous);
    }
    engine::GameObject* copy = templateAsset != nullptr
                                   ? engine::Instantiate(templateAsset, position, rotation)
                                   : engine::Instantiate(templateObject.get(), position, rotation);
    // Only the latest such copy is remembered, for the check above at the next overflow.
    instantiated = copy;
    copy->SetActive(true);
    engine::ParticleSystem* particles = ParticlesOf(*copy);
    // No pool takes it back, so it goes once it is over rather than staying for the rest of the scene.
    particles->SetStopAction(engine::ParticleSystemStopAction::Callback);
    // The callback holds a reference that can become empty, not a bare pointer, because the copy
    // may be destroyed elsewhere before it stops.
    particles->stopped().Add([copy = engine::Ref<engine::GameObject>(copy)] {
        if (copy)
            engine::Object::Destroy(copy.get());
    });
    particles->Play(true);
    MarkRenderers(*copy);
    return copy;
}

void EffectPoolDispatcher::Awake() {
    // The dispatcher already serving keeps its place. A second one disables itself without taking
    // the slot, so the static calls never reach it.
    if (instance.Refuses(this, core::SecondInstance::Yields)) {
        DT::Log(this, "There are more than one EffectPoolDispatcher on the scene");
        SetEnabled(false);
        return;
    }
    instance.Take(this);
}

void EffectPoolDispatcher::OnDestroy() {
    // A second dispatcher that never served leaves the serving one in place.
    instance.Release(this);
    for (auto& [id, pool] : effectPoolsDict)
        pool.Clear();
    effectPoolsDict.clear();
}

engine::Transform* EffectPoolDispatcher::GetEffectsParent() {
    EffectPoolDispatcher* dispatcher = instance.get();
    return dispatcher != nullptr ? dispatcher->transform() : nullptr;
}

// Only looks the pool up and never makes one: the result is null for an effect not shown yet or
// found unplayable.
const EffectPoolDispatcher::EffectPool* EffectPoolDispatcher::PoolOf(const engine::Object& effect) const {
    const auto found = effectPoolsDict.find(effect.GetInstanceID());
    return found != effectPoolsDict.end() ? &found->second : nullptr;
}

// The common path of both overloads. The result can be null: for a null effect, while no
// dispatcher serves, or for an effect that cannot be played.
template <class Original>
engine::GameObject* EffectPoolDispatcher::Show(const Original* effect, engine::Vector3 position,
                                               engine::Quaternion rotation, bool useEffectMover,
                                               engine::Transform* moverTarget, bool keepRotationOfTarget) {
    if (effect == nullptr)
        return nullptr;
    EffectPoolDispatcher* dispatcher = instance.get();
    if (dispatcher == nullptr) {
        engine::Debug::LogError("Effect " + effect->name() + " was not showing, EffectPool don't ready yet");
        return nullptr;
    }
    const int id = effect->GetInstanceID();
    // Remembered from an earlier try, so an effect without particles is copied and reported once
    // and not at each shot.
    if (dispatcher->unplayable.contains(id))
        return nullptr;
    auto pool = dispatcher->effectPoolsDict.find(id);
    if (pool == dispatcher->effectPoolsDict.end()) {
        // This trial copy is not wasted: if it can be played, it moves into the new pool as its
        // first entry and is the one shown below.
        Effect first(*effect);
        if (!first.IsPlayable()) {
            // Its copy would stay busy-less and unplayable for good: drop it and show nothing for it.
            dispatcher->unplayable.insert(id);
            // The copy is already in the scene although no pool holds it, so it has to be
            // destroyed here.
            if (engine::Transform* parked = first.transform())
                engine::Object::Destroy(parked->gameObject());
            return nullptr;
        }
        pool = dispatcher->effectPoolsDict
                   .emplace(id, EffectPool(*effect, START_POOL_SIZE, MAX_POOL_SIZE, std::move(first),
                                           dispatcher->transform()))
                   .first;
    }
    // Must come before the mover's target is set: SetTarget measures the offset from where the
    // copy stands, and a reused copy would still be at its previous place.
    engine::GameObject* copy = pool->second.GetEffect(position, rotation);
    if (useEffectMover) {
        auto* mover = copy->GetComponent<EffectMover>();
        if (mover == nullptr) {
            DT::LogError(
                copy,
                "There is no EffectMover component attached to effect ({0}). Added. This will affect "
                "performance. Please fix effect prefab.",
                copy->name());
            // The added mover stays on the copy, so the error comes once for each copy and not at
            // every showing.
            mover = copy->AddComponent<EffectMover>();
        }
        // With a null target the mover has nothing to follow, and the effect stays where it was
        // placed.
        mover->SetTarget(moverTarget, keepRotationOfTarget);
    }
    return copy;
}

// For an effect given as a template asset. Its pool is separate from that of a live object with
// the same look, since pools are told apart by instance ID.
engine::GameObject* EffectPoolDispatcher::GetFromPool(const engine::Template* effect,
                                                      engine::Vector3 position, engine::Quaternion rotation,
                                                      bool useEffectMover, engine::Transform* moverTarget,
                                                      bool keepRotationOfTarget) {
    return Show(effect, position, rotation, useEffectMover, moverTarget, keepRotationOfTarget);
}

// For an effect given as a live object, such as the inactive ones vehicles carry. The object
// itself is only copied from and is not shown.
engine::GameObject* EffectPoolDispatcher::GetFromPool(const engine::GameObject* effect,
                                                      engine::Vector3 position, engine::Quaternion rotation,
                                                      bool useEffectMover, engine::Transform* moverTarget,
                                                      bool keepRotationOfTarget) {
    return Show(effect, position, rotation, useEffectMover, moverTarget, keepRotationOfTarget);
}
