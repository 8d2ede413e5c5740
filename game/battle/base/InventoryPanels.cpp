#include "game/battle/base/InventoryPanels.h"

#include <algorithm>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"

namespace {

struct InventoryPanelsState {
    std::optional<std::vector<int32_t>> consumables;
    std::optional<std::vector<int32_t>> superWeapons;
};
InventoryPanelsState& state() {
    return engine::Live<InventoryPanelsState>();
}

constexpr int32_t EMPTY = ConsumablesInventoryPanel::EMPTY_CELL_ID;

// One panel's kind: which records it holds, its slot count and its texts.
struct Kind {
    bool superWeapons;
    std::optional<std::vector<int32_t>>& list;
    int32_t capacity;
    const std::vector<int32_t>& stored;
    const char* logPrefix;
};

Kind Consumables() {
    return {false, state().consumables, std::max<int32_t>(0, GameDataOptions::consumablesInventoryCapacity),
            ProfileInfo::consumableInventoryPanelItems, "GetBattleInventoryDic(): "};
}
Kind SuperWeapons() {
    return {true, state().superWeapons,
            std::max<int32_t>(0, GameDataOptions::consumablesSuperWeaponInventoryCapacity),
            ProfileInfo::superWeaponsInventoryPanelItems, "GetSuperWeaponsInventoryDic(): "};
}

bool IsMyItem(const Kind& kind, int32_t id) {
    const ConsumableInfo* info = ConsumableInfo::GetInfo(id);
    return info != nullptr && info->isSuperWeapon == kind.superWeapons;
}

// The offered records of the kind, as the consumables page lists them.
std::vector<const ConsumableInfo*> Offered(const Kind& kind) {
    std::vector<const ConsumableInfo*> offered;
    if (!GameData::consumableInfos)
        return offered;
    for (const auto& [id, entry] : *GameData::consumableInfos) {
        const auto* info = dynamic_cast<const ConsumableInfo*>(entry.get());
        if (info != nullptr && !info->isHidden && info->isSuperWeapon == kind.superWeapons)
            offered.push_back(info);
    }
    std::stable_sort(offered.begin(), offered.end(), [](const ConsumableInfo* a, const ConsumableInfo* b) {
        return a->position < b->position;
    });
    return offered;
}

bool Holds(const std::vector<int32_t>& slots, int32_t id) {
    return std::find(slots.begin(), slots.end(), id) != slots.end();
}

void Fill(const Kind& kind) {
    std::vector<int32_t> slots(static_cast<std::size_t>(kind.capacity), EMPTY);
    auto fits = [&](int32_t id) {
        return id != EMPTY && IsMyItem(kind, id) && ProfileInfo::HaveConsumable(id);
    };
    const std::size_t stored = std::min(slots.size(), kind.stored.size());
    for (std::size_t i = 0; i < stored; ++i)
        if (fits(kind.stored[i]) && !Holds(slots, kind.stored[i]))
            slots[i] = kind.stored[i];
    for (const ConsumableInfo* info : Offered(kind)) {
        auto empty = std::find(slots.begin(), slots.end(), EMPTY);
        if (empty == slots.end())
            break;
        if (fits(info->id) && !Holds(slots, info->id))
            *empty = info->id;
    }
    kind.list = std::move(slots);
}

std::string Keys(const std::vector<int32_t>& keys) {
    std::string joined;
    for (int32_t key : keys)
        joined += (joined.empty() ? "" : ", ") + std::to_string(key);
    return joined;
}

std::map<int, int> Loadout(const Kind& kind, std::map<int, int> tutorial) {
    if (!tutorial.empty() || !kind.list)
        return tutorial;
    std::map<int, int> loadout;
    for (int32_t& id : *kind.list) {
        if (kind.superWeapons ? id == EMPTY : id < 0)
            continue;
        const ConsumableInfo* info = ConsumableInfo::GetInfo(id);
        auto owned = ProfileInfo::consumableInventory->find(id);
        if (owned != ProfileInfo::consumableInventory->end() && info != nullptr) {
            loadout[id] = std::clamp(owned->second.count, 0, std::max(0, info->maxInBattle));
            continue;
        }
        std::vector<int32_t> keys;
        if (owned == ProfileInfo::consumableInventory->end()) {
            for (const auto& [key, record] : ProfileInfo::consumableInventory)
                keys.push_back(key);
            engine::Debug::LogError(core::Format(
                std::string(kind.logPrefix) + "ProfileInfo.consumableInventory ({0}) doesn't contain {1} key",
                Keys(keys), id));
        } else {
            if (GameData::consumableInfos)
                for (const auto& [key, record] : *GameData::consumableInfos)
                    keys.push_back(key);
            engine::Debug::LogError(core::Format(
                std::string(kind.logPrefix) + "GameData.consumableInfos ({0}) doesn't contain {1} key",
                Keys(keys), id));
        }
        id = EMPTY;
    }
    return loadout;
}

}  // namespace

std::optional<std::vector<int32_t>>& ConsumablesInventoryPanel::inventoryList() {
    return state().consumables;
}

void ConsumablesInventoryPanel::FillInventory() {
    Fill(Consumables());
}

std::map<int, int> ConsumablesInventoryPanel::GetBattleInventoryDic() {
    return Loadout(Consumables(), ForBattleTutorial());
}

std::optional<std::vector<int32_t>>& SuperWeaponsInventoryPanel::inventoryList() {
    return state().superWeapons;
}

void SuperWeaponsInventoryPanel::FillInventory() {
    Fill(SuperWeapons());
}

std::map<int, int> SuperWeaponsInventoryPanel::GetSuperWeaponsInventoryDic() {
    return Loadout(SuperWeapons(), ForBattleTutorial());
}

int32_t SuperWeaponsInventoryPanel::GetFirstWeaponId() {
    const std::map<int, int> loadout = GetSuperWeaponsInventoryDic();
    return loadout.empty() ? 0 : loadout.begin()->first;
}

std::map<int, int> SuperWeaponsInventoryPanel::ForBattleTutorial() {
    if (!ProfileInfo::IsBattleTutorial() || !GameData::IsGame(Game::DeepReign))
        return {};
    std::vector<const ConsumableInfo*> tutorial;
    if (GameData::consumableInfos)
        for (const auto& [id, entry] : *GameData::consumableInfos)
            if (const auto* info = dynamic_cast<const ConsumableInfo*>(entry.get()); info && info->isTutorial)
                tutorial.push_back(info);
    std::vector<int32_t> ids;
    for (const ConsumableInfo* info : tutorial)
        ids.push_back(info->id);
    state().superWeapons = ids;
    if (tutorial.empty())
        return {};
    return {{tutorial.front()->id, tutorial.front()->maxInBattle}};
}
