#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/IShopItemData.h"

// A scene's store of shop entries of one kind, read through the live store of that kind. The entries are
// gathered on the first read and kept.
template <class T>
class ShopItemStorage : public engine::Script {
public:
    static ShopItemStorage* Instance() { return instance; }

    const std::vector<T*>& Items() {
        if (!items)
            items = GetItems();
        return *items;
    }
    // The first entry with the id; null when there is none.
    T* GetItemById(int32_t id) {
        for (T* item : Items())
            if (item && static_cast<const IShopItemData*>(item)->Id() == id)
                return item;
        return nullptr;
    }

    void Awake() override { instance.Take(this); }
    void OnDestroy() override { instance.Release(this); }

protected:
    virtual std::vector<T*> GetItems() = 0;

private:
    static constexpr core::InstanceSlot<ShopItemStorage> instance{};

    std::optional<std::vector<T*>> items;
};
