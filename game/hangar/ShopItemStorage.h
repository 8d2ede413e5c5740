#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "game/data/IShopItemData.h"

// A scene's store of shop entries of one kind, read through the live store of that kind. The entries are
// gathered on the first read and kept.
template <class T>
class ShopItemStorage : public engine::Script {
public:
    static ShopItemStorage* Instance() { return InstanceSlot(); }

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

    void Awake() override { InstanceSlot() = this; }
    void OnDestroy() override {
        if (InstanceSlot() == this)
            InstanceSlot() = nullptr;
    }

protected:
    virtual std::vector<T*> GetItems() = 0;

private:
    struct InstanceState {
        ShopItemStorage* instance = nullptr;
    };
    static ShopItemStorage*& InstanceSlot() {
        static const bool registered = engine::RegisterClientState<InstanceState>();
        (void)registered;
        return engine::Live<InstanceState>().instance;
    }

    std::optional<std::vector<T*>> items;
};
