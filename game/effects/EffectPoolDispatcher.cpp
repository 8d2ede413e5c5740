#include "game/effects/EffectPoolDispatcher.h"

#include <cstddef>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/EffectMover.h"

ENGINE_REGISTER_COMPONENT(EffectPoolDispatcher, "EffectPoolDispatcher");

namespace {

constexpr core::InstanceSlot<EffectPoolDispatcher> instance{};

bool IsOver(const engine::GameObject& copy) {
    if (!copy.activeSelf())
        return true;
    for (const engine::ParticleSystem* particles : copy.GetComponentsInChildren<engine::ParticleSystem>(true))
        if (particles->IsAlive())
            return false;
    return true;
}

}  // namespace

void EffectPoolDispatcher::Awake() {
    if (instance.Refuses(this, core::SecondInstance::Yields)) {
        engine::Debug::Log("There are more than one EffectPoolDispatcher on the scene");
        SetEnabled(false);
        return;
    }
    instance.Take(this);
}

void EffectPoolDispatcher::OnDestroy() {
    // A second dispatcher that never served leaves the serving one in place.
    instance.Release(this);
    effectPoolsDict.clear();
}

engine::Transform* EffectPoolDispatcher::GetEffectsParent() {
    EffectPoolDispatcher* dispatcher = instance.get();
    return dispatcher != nullptr ? dispatcher->transform() : nullptr;
}

template <class Original>
engine::GameObject* EffectPoolDispatcher::Take(Pool& pool, const Original& effect) {
    std::erase_if(pool.copies, [](const engine::Ref<engine::GameObject>& copy) { return !copy; });
    for (const engine::Ref<engine::GameObject>& copy : pool.copies)
        if (IsOver(*copy))
            return copy.get();
    if (static_cast<int>(pool.copies.size()) < MAX_POOL_SIZE) {
        engine::GameObject* copy = engine::Instantiate(&effect, transform());
        pool.copies.emplace_back(copy);
        return copy;
    }
    pool.oldest %= pool.copies.size();
    return pool.copies[pool.oldest++].get();
}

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
    engine::GameObject* copy =
        dispatcher->Take(dispatcher->effectPoolsDict[effect->GetInstanceID()], *effect);
    copy->transform()->SetPositionAndRotation(position, rotation);
    copy->SetActive(true);
    for (engine::ParticleSystem* particles : copy->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        particles->Stop(false);
        particles->Play(false);
    }
    if (useEffectMover) {
        auto* mover = copy->GetComponent<EffectMover>();
        if (mover == nullptr) {
            engine::Debug::LogError(
                core::Format("There is no EffectMover component attached to effect ({0}). "
                             "Added. This will affect performance. Please fix effect prefab.",
                             copy->name()));
            mover = copy->AddComponent<EffectMover>();
        }
        mover->SetTarget(moverTarget, keepRotationOfTarget);
    }
    return copy;
}

engine::GameObject* EffectPoolDispatcher::GetFromPool(const engine::Template* effect,
                                                      engine::Vector3 position, engine::Quaternion rotation,
                                                      bool useEffectMover, engine::Transform* moverTarget,
                                                      bool keepRotationOfTarget) {
    return Show(effect, position, rotation, useEffectMover, moverTarget, keepRotationOfTarget);
}

engine::GameObject* EffectPoolDispatcher::GetFromPool(const engine::GameObject* effect,
                                                      engine::Vector3 position, engine::Quaternion rotation,
                                                      bool useEffectMover, engine::Transform* moverTarget,
                                                      bool keepRotationOfTarget) {
    return Show(effect, position, rotation, useEffectMover, moverTarget, keepRotationOfTarget);
}
