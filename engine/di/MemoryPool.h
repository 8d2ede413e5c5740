#pragma once

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/Object.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine::di {

// How a pool grows: its first items, its most items, and how many it makes when it has no free one.
struct MemoryPoolSettings {
    enum class ExpandMethod { OneAtATime, Double, Disabled };

    int InitialSize = 0;
    int MaxSize = std::numeric_limits<int>::max();
    ExpandMethod expandMethod = ExpandMethod::OneAtATime;
};

// Makes one T each time it is asked; null when it cannot.
template <class T>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual T* Create() = 0;
};

// A pool of components, each on an object of its own, made by its factory: a spawned item's object is
// active, a despawned one inactive and kept for a later spawn. The items belong to their scene; an item
// destroyed with it is forgotten by the pool.
template <class T>
class MonoMemoryPool {
public:
    MonoMemoryPool(MemoryPoolSettings settings, std::unique_ptr<IFactory<T>> factory)
        : settings_(settings), factory_(std::move(factory)) {
        for (int i = 0; i < settings_.InitialSize; ++i) {
            if (!Add())
                break;
        }
    }

    // Null, with an error line, when the pool may not grow or its factory fails.
    T* Spawn() {
        Forget();
        if (inactive_.empty() && !Expand())
            return nullptr;
        T* item = inactive_.back().get();
        inactive_.pop_back();
        item->gameObject()->SetActive(true);
        return item;
    }

    // An item that is not a spawned item of this pool is refused with an error line.
    void Despawn(T* item) {
        Forget();
        const bool ours = item && std::any_of(all_.begin(), all_.end(),
                                              [item](const Ref<T>& r) { return r.get() == item; });
        const bool spawned = ours && std::none_of(inactive_.begin(), inactive_.end(),
                                                  [item](const Ref<T>& r) { return r.get() == item; });
        if (!spawned) {
            Debug::LogError("MonoMemoryPool: despawn of an item that is not a spawned item of the pool.");
            return;
        }
        item->gameObject()->SetActive(false);
        inactive_.emplace_back(item);
    }

    int NumTotal() const { return Live(all_); }
    int NumInactive() const { return Live(inactive_); }
    int NumActive() const { return NumTotal() - NumInactive(); }

private:
    static int Live(const std::vector<Ref<T>>& items) {
        return static_cast<int>(
            std::count_if(items.begin(), items.end(), [](const Ref<T>& r) { return r.get(); }));
    }
    void Forget() {
        std::erase_if(all_, [](const Ref<T>& r) { return !r.get(); });
        std::erase_if(inactive_, [](const Ref<T>& r) { return !r.get(); });
    }
    bool Expand() {
        using enum MemoryPoolSettings::ExpandMethod;
        if (settings_.expandMethod == Disabled) {
            Debug::LogError("MonoMemoryPool: no free item and the pool may not grow.");
            return false;
        }
        const int count = settings_.expandMethod == Double ? std::max(1, NumTotal()) : 1;
        for (int i = 0; i < count; ++i) {
            if (!Add())
                return !inactive_.empty();
        }
        return true;
    }
    bool Add() {
        if (NumTotal() >= settings_.MaxSize) {
            Debug::LogError("MonoMemoryPool: the pool holds its most items (" +
                            std::to_string(settings_.MaxSize) + ").");
            return false;
        }
        T* item = factory_ ? factory_->Create() : nullptr;
        if (!item) {
            Debug::LogError("MonoMemoryPool: the factory made no item.");
            return false;
        }
        item->gameObject()->SetActive(false);
        all_.emplace_back(item);
        inactive_.emplace_back(item);
        return true;
    }

    MemoryPoolSettings settings_;
    std::unique_ptr<IFactory<T>> factory_;
    std::vector<Ref<T>> all_;
    std::vector<Ref<T>> inactive_;
};

}  // namespace engine::di
