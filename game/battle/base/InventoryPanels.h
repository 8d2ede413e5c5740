#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"

class Factory;

// A slot widget of a loadout panel: the consumable it holds, -1 when empty.
class IInventoryItem {
public:
    virtual ~IInventoryItem() = default;
    virtual int32_t ContentId() const = 0;
    virtual void SetContentId(int32_t id) = 0;
    virtual bool IsEmpty() const = 0;
};

// A loadout panel of the hangar: its slot widgets, made in its list widget, hold the consumables chosen for
// battle. Every change is asked for and answered with local events, so that every copy of a panel (main
// menu, consumables page) follows it.
class InventoryBase : public engine::Script {
public:
    static constexpr int32_t EMPTY_CELL_ID = -1;

    engine::Ref<Factory> factory;

    int32_t Capacity() const { return GetCapacity(); }
    int32_t EmptyCellId() const { return EMPTY_CELL_ID; }
    bool IsAwaked() const { return isAwaked; }
    void SetIsAwaked(bool awaked) { isAwaked = awaked; }
    int32_t EmptyCellsCount() const;
    // The slot widgets holding the id, in widget order; the buffer is reused by the next call.
    const std::vector<IInventoryItem*>& GetFactoryItemsWithContentId(int32_t contentId);
    bool HasFactoryItemWithContentId(int32_t contentId);
    bool HasEmptyCell() const { return EmptyCellsCount() > 0; }
    // Capacity empty slot widgets, each given [slot, -1] and this panel as "inventoryPanel".
    void CreateEmptyItems();
    bool Add(int32_t contentId, int32_t slot);
    void Clear(int32_t contentId);
    void SetContentToInventory(int32_t contentId, bool status, int32_t slot);
    void ClearPanel();
    // The content ids of the slot widgets, in widget order.
    std::vector<int32_t> ContentIds() const;

    virtual void SendEventToApplyChanges(int32_t, bool, int32_t) {}
    virtual void FillInventory() {}
    virtual bool HaveContent(int32_t) const { return false; }
    virtual bool IsMyItem(int32_t) const { return false; }
    virtual int32_t GetCapacity() const { return 0; }
    virtual void RemoveItemsThatAreNotMine() {}

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Names the panel in its warnings.
    virtual const char* ClassName() const { return "InventoryBase"; }
    std::vector<IInventoryItem*> Slots() const;
    // The stored slots and the page's offered ids of the panel's kind, sent as requests.
    void FillFrom(const std::vector<int32_t>& stored, const std::vector<int32_t>& offered);

    bool isAwaked = false;
    std::vector<IInventoryItem*> list;
};

// The offered ids of a kind in shop order (position, then catalogue order): not a tutorial's record, and
// hidden only when owned. The consumables page lists them; the panels fill empty slots from them.
std::vector<int32_t> OfferedConsumableIds(bool superWeapons);

// What the battle reads of the hangar's loadout: the ids in the consumable and super-weapon slots (-1 for
// an empty slot) and the loadout they make, consumable id to the pieces taken into battle. The slot lists
// are this client's and stay null until the hangar first fills them.
class ConsumablesInventoryPanel : public InventoryBase {
public:
    static std::optional<std::vector<int32_t>>& inventoryList();
    // The hangar's choice without a panel: the slots stored in the profile, then each empty slot with an
    // owned consumable no slot holds, in shop order; an id not owned, of the other kind or already held
    // stays out.
    static void FillFromProfile();
    // The owned count of each filled slot, clamped to 0..the record's maximum in battle; a slot whose id
    // the profile or the catalogue lacks is logged and emptied.
    static std::map<int, int> GetBattleInventoryDic();
    // In the animal title's battle tutorial the slots take the tutorial's records and the loadout is the
    // first of them.
    static std::map<int, int> ForBattleTutorial();

    void SendEventToApplyChanges(int32_t contentId, bool state, int32_t slot) override;
    void FillInventory() override;
    bool HaveContent(int32_t contentId) const override;
    bool IsMyItem(int32_t id) const override;
    int32_t GetCapacity() const override;
    void RemoveItemsThatAreNotMine() override;

    void Awake() override;
    void OnDestroy() override;

protected:
    const char* ClassName() const override { return "ConsumablesInventoryPanel"; }

private:
    void OnConsumableBought(EventInfo_I& info);
    void OnChangeConsumableInventoryState(EventInfo_U& info);
    void OnProfileLoaded(EventInfo_SimpleEvent&);
};

class SuperWeaponsInventoryPanel : public InventoryBase {
public:
    static std::optional<std::vector<int32_t>>& inventoryList();
    static void FillFromProfile();
    static std::map<int, int> GetSuperWeaponsInventoryDic();
    // 0 without a super weapon.
    static int32_t GetFirstWeaponId();
    // In the battle tutorial the slot takes the tutorial's records and the loadout is the first of them.
    static std::map<int, int> ForBattleTutorial();

    void SendEventToApplyChanges(int32_t contentId, bool state, int32_t slot) override;
    void FillInventory() override;
    bool HaveContent(int32_t contentId) const override;
    bool IsMyItem(int32_t id) const override;
    int32_t GetCapacity() const override;
    void RemoveItemsThatAreNotMine() override;

    void Awake() override;
    void OnDestroy() override;

protected:
    const char* ClassName() const override { return "SuperWeaponsInventoryPanel"; }

private:
    void OnConsumableBought(EventInfo_I& info);
    // Only a live piece goes into the slot.
    void OnChangeConsumableInventoryState(EventInfo_U& info);
    void OnProfileLoaded(EventInfo_SimpleEvent&);
};
