#pragma once

#include <concepts>
#include <map>
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/di/Container.h"
#include "engine/di/MemoryPool.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"

// An object taken from a pool learns the template it was taken for.
class IReinitializable {
public:
    virtual ~IReinitializable() = default;
    virtual void Initialize(const engine::Template* prefab) = 0;
};

// Makes a T by copying a template through the container, injected before it wakes.
template <class T>
class ComponentFromPrefabFactory final : public engine::di::IFactory<T> {
public:
    ComponentFromPrefabFactory(const engine::Template* prefab, engine::di::Container& container)
        : _container(&container), _prefab(const_cast<engine::Template*>(prefab)) {}

    T* Create() override {
        const engine::Template* prefab = _prefab.get();
        if (!prefab)
            return nullptr;
        return engine::di::InstantiatePrefabForComponent<T>(*_container, *prefab, nullptr);
    }

private:
    engine::di::Container* _container;
    engine::Ref<engine::Template> _prefab;
};

// One pool per template, so that a list reuses its items of several kinds. The pools share the settings.
template <class T>
requires std::derived_from<T, engine::Component> && std::derived_from<T, IReinitializable>
class MultiPrefabPool {
public:
    virtual ~MultiPrefabPool() = default;

    // Null, with an error line, without a template or when its pool gives nothing.
    T* Spawn(const engine::Template* prefab, engine::Transform* parent) {
        if (!prefab) {
            engine::Debug::LogError("MultiPrefabPool: spawn without a template.");
            return nullptr;
        }
        auto pool = _pools.find(prefab->GetInstanceID());
        if (pool == _pools.end())
            pool = _pools.emplace(prefab->GetInstanceID(), CreatePool(prefab)).first;
        T* item = pool->second->Spawn();
        if (!item)
            return nullptr;
        item->transform()->SetParent(parent);
        item->Initialize(prefab);
        return item;
    }

    // A template without a pool is refused with an error line.
    void Despawn(const engine::Template* prefab, T* bar) {
        auto pool = prefab ? _pools.find(prefab->GetInstanceID()) : _pools.end();
        if (pool == _pools.end()) {
            engine::Debug::LogError("MultiPrefabPool: despawn for a template that has no pool.");
            return;
        }
        pool->second->Despawn(bar);
    }

    std::size_t PoolCount() const { return _pools.size(); }

protected:
    MultiPrefabPool(engine::di::Container& container, engine::di::MemoryPoolSettings settings)
        : _settings(settings), _container(&container) {}

    std::unique_ptr<engine::di::MonoMemoryPool<T>> CreatePool(const engine::Template* prefab) {
        return std::make_unique<engine::di::MonoMemoryPool<T>>(
            _settings, std::make_unique<ComponentFromPrefabFactory<T>>(prefab, *_container));
    }

    engine::di::MemoryPoolSettings _settings;
    engine::di::Container* _container;
    // By the template's instance id, which no other object ever takes.
    std::map<int, std::unique_ptr<engine::di::MonoMemoryPool<T>>> _pools;
};
