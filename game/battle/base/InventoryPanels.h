#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// What the battle reads of the hangar's loadout: the ids in the consumable and super-weapon slots (-1 for
// an empty slot) and the loadout they make, consumable id to the pieces taken into battle. The slot lists
// are this client's and stay null until the hangar first fills them.
class ConsumablesInventoryPanel {
public:
    static constexpr int32_t EMPTY_CELL_ID = -1;

    static std::optional<std::vector<int32_t>>& inventoryList();
    // The hangar's choice: the slots stored in the profile, then each empty slot with an owned consumable
    // no slot holds, in catalogue order; an id not owned, of the other kind or already held stays out.
    static void FillInventory();
    // The owned count of each filled slot, clamped to 0..the record's maximum in battle; a slot whose id
    // the profile or the catalogue lacks is logged and emptied.
    static std::map<int, int> GetBattleInventoryDic();
    // The tutorial's set; this title gives the consumable slots none.
    static std::map<int, int> ForBattleTutorial() { return {}; }
};

class SuperWeaponsInventoryPanel {
public:
    static std::optional<std::vector<int32_t>>& inventoryList();
    static void FillInventory();
    static std::map<int, int> GetSuperWeaponsInventoryDic();
    // 0 without a super weapon.
    static int32_t GetFirstWeaponId();
    // In the battle tutorial the slot takes the tutorial's records and the loadout is the first of them.
    static std::map<int, int> ForBattleTutorial();
};
