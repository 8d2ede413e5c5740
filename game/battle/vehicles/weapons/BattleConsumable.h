#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "engine/base/Object.h"
#include "engine/rooms/RoomTypes.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"

class ConsumableInfo;
class EventInfo;
class EventInfo_I;
class VehicleController;

// One consumable or super-weapon slot of a vehicle in battle: its count in the battle inventory, its
// reload, whether it may be used on the current target, and its use (reported, spent, its effects applied
// and its battle item spawned in the room). The slot remembers the view ids of its items whose spawn stays
// in the room cache and drops the cached spawn when such an item is gone.
class BattleConsumable {
public:
    // Plays the battle interface's consumable sound for the consumable id as text. Absent: the interface
    // sounds are not built, nothing plays.
    static inline core::Hook<void(const std::string& consumableId)> playConsumableSound{
        "BattleConsumable::playConsumableSound"};

    static constexpr int CACHED_DESTROYED_PRIORITY = 3;

    BattleConsumable(VehicleController& owner, const ConsumableInfo& consumableInfo);
    ~BattleConsumable();
    BattleConsumable(const BattleConsumable&) = delete;
    BattleConsumable& operator=(const BattleConsumable&) = delete;

    // An id the battle inventory lacks counts 0.
    int32_t Amount() const;
    void SetAmount(int32_t value);
    bool ReadyForUse() const;
    float ReloadProgress() const;
    // True on the one query that first sees the slot ready.
    bool Reloaded();
    float TimeLeftToReload() const;
    bool NeedRay() const { return needRay; }
    float ReadyTime() const { return readyTime; }
    bool CanBeUsed(const VehicleController& user) const;
    bool Use();
    void ApplyEffects();
    bool CheckOtherConditions(const VehicleController& user) const;
    void Reload();
    engine::rooms::RaiseEventOptions GetRaiseEventOptions(bool isCached, bool isDrone) const;
    void PrepareToHandleConsumableDestroyed(bool isCached, int viewId);
    void UnregistreCachedConsumable(EventId eventId, EventInfo* payload);

    int32_t Id() const { return id; }
    const std::string& Name() const { return name; }
    const std::string& PrefabName() const { return prefabName; }
    const ConsumableInfo& Info() const { return *consumableInfo; }
    bool IsRegistered(int viewId) const;

private:
    void SpawnBattleItem(VehicleController& user);
    void SubscribeCachedDestroyed(bool on);
    void OnCachedConsumableDestroyed(EventInfo_I& info);

    std::string prefabName;
    const ConsumableInfo* consumableInfo;
    int32_t id;
    engine::Ref<VehicleController> owner;
    std::string name;
    mutable std::mutex cachedLock;
    std::set<int32_t> cachedConsumablesViewId;
    std::set<std::string> cachableConsumables{"Landmine", "Shield"};
    std::set<std::string> drones{"HelicopterTB", "BoatTB"};
    bool wasReadyBefore = false;
    float readyTime = 0;
    bool firstReload = true;
    bool needRay = false;
    bool subscribed = false;
};
