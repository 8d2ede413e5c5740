#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/roomviews/ViewTypes.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/tools/Hook.h"

class ConsumableInfo;
class VehicleController;

// The base of every battle item a consumable puts into the battle: created on every client from the same
// spawn record, it finds its consumable, its team and its user's vehicle on this client.
class BattleItem : public engine::Script, public engine::rooms::IOnInstantiate {
public:
    // The crew's gain of a consumable's power parameter for the vehicle; none when its crew has none.
    // Absent: crews carry no item gains, so there is none.
    static inline core::Hook<std::optional<float>(const VehicleController& vehicle,
                                                  VehicleEffect::ParameterType parameter)>
        crewItemGain{"BattleItem::crewItemGain"};

    engine::Ref<VehicleController> owner;
    std::int32_t teamId = 0;
    const ConsumableInfo* consumableInfo = nullptr;
    // Room-service seconds at which this client set the item up.
    double instantiationTime = 0;
    std::shared_ptr<InstantiationDataConsumable> instantiationData;

    void OnNetworkInstantiate(const engine::rooms::MessageInfo& info) override;
    // A record it cannot read, or a consumable the catalogue lacks, leaves the item not set up: it is
    // logged and this client's copy is destroyed.
    virtual void OnInstantiate(double timestamp);
    bool IsSetUp() const { return consumableInfo != nullptr; }

    // The power against `target`, cut toward zero.
    std::int32_t CalcPower(const VehicleController* target) const;
    const VehicleController* SelectPowerContextVehicle(const VehicleController* target) const;

    // An item's hit, as TankTakesDamage to the victim's client: the master for a bot, else the victim's
    // player.
    static void SendItemDamage(const VehicleController& victim, std::int32_t damage, std::int32_t attackerId,
                               GunShellInfo::ShellType shellType,
                               engine::Vector3 position = engine::Vector3::zero());

    // The class name the logs give.
    virtual const char* ClassName() const { return "BattleItem"; }

protected:
    static VehicleController* FindVehicle(std::int32_t playerId);
    // Logs and destroys this copy; false for the caller to stop.
    bool Reject(const std::string& why);
    engine::rooms::NetworkView* View() const;
};

// A battle item that flies at a target: a target vehicle and the aim point in its space.
class ConsumableWeapon : public BattleItem {
public:
    engine::Ref<VehicleController> target;
    engine::Vector3 aimPointLocalToTarget;

    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "ConsumableWeapon"; }
};

class SuperWeapon : public BattleItem {
public:
    engine::Ref<VehicleController> target;
    engine::Vector3 aimPointLocalToTarget;

    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "SuperWeapon"; }
};
