#include "game/effects/EffectPoolDispatcher.h"

#include <cstddef>
#include <map>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Document.h"

namespace {

struct Pool {
    std::vector<engine::Ref<engine::GameObject>> copies;
    std::size_t oldest = 0;
};

}  // namespace

struct EffectPoolDispatcher::State {
    engine::Ref<engine::GameObject> parent;
    // By the template's instance id.
    std::map<int, Pool> pools;
};

namespace {

const bool stateRegistered = engine::RegisterClientState<EffectPoolDispatcher::State>();
EffectPoolDispatcher::State& state() {
    return engine::Live<EffectPoolDispatcher::State>();
}

bool IsOver(const engine::GameObject& copy) {
    if (!copy.activeSelf())
        return true;
    for (const engine::ParticleSystem* particles : copy.GetComponentsInChildren<engine::ParticleSystem>(true))
        if (particles->IsAlive())
            return false;
    return true;
}

engine::Transform* Parent() {
    EffectPoolDispatcher::State& pools = state();
    if (!pools.parent) {
        // The scene that held the copies is gone, and the copies with it.
        pools.pools.clear();
        pools.parent = engine::GameObject::Create("EffectPool");
    }
    return pools.parent->transform();
}

engine::GameObject* Take(Pool& pool, const engine::GameObject& prefab) {
    std::erase_if(pool.copies, [](const engine::Ref<engine::GameObject>& copy) { return !copy; });
    for (const engine::Ref<engine::GameObject>& copy : pool.copies)
        if (IsOver(*copy))
            return copy.get();
    if (static_cast<int>(pool.copies.size()) < EffectPoolDispatcher::MAX_POOL_SIZE) {
        engine::GameObject* copy = engine::Instantiate(&prefab, Parent());
        pool.copies.emplace_back(copy);
        return copy;
    }
    pool.oldest %= pool.copies.size();
    return pool.copies[pool.oldest++].get();
}

}  // namespace

engine::GameObject* EffectPoolDispatcher::GetFromPool(const engine::GameObject* prefab,
                                                      engine::Vector3 position, engine::Quaternion rotation) {
    if (prefab == nullptr)
        return nullptr;
    Parent();
    engine::GameObject* copy = Take(state().pools[prefab->GetInstanceID()], *prefab);
    copy->transform()->SetPositionAndRotation(position, rotation);
    copy->SetActive(true);
    for (engine::ParticleSystem* particles : copy->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        particles->Stop(false);
        particles->Play(false);
    }
    return copy;
}
