/*
 * Turns a room's spawn record into a working battle item and computes its power and its hits.
 * OnNetworkInstantiate converts the stamp and calls the virtual OnInstantiate; the weapon classes
 * first parse and store their own record, then let the base resolve consumable, team and owner,
 * and look up the target last. A rejected item keeps a null consumableInfo, and IsSetUp tells the
 * derived classes to stop there. CalcPower reads the fields filled this way, while SendItemDamage
 * needs no item at all.
 */
#include "game/battle/vehicles/weapons/BattleItem.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameDataOptions.h"

namespace {

// Gives the parsed record as a pointer to the base record class. The result is null both when the
// object has no view and when the array does not fit the layout, so callers treat the two alike.
template <class Record>
std::shared_ptr<InstantiationDataConsumable> ParseRecord(const engine::rooms::NetworkView* view) {
    return view ? InstantiationDataBase::Parse<Record>(view->InstantiationData()) : nullptr;
}

}  // namespace

engine::rooms::NetworkView* BattleItem::View() const {
    return gameObject()->GetComponent<engine::rooms::NetworkView>();
}

// Null when there is no vehicle registry as well as when no vehicle has this id, so each caller
// must be ready for an empty result.
VehicleController* BattleItem::FindVehicle(std::int32_t playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    auto found = vehicles->find(playerId);
    return found == vehicles->end() ? nullptr : found->second.get();
}

// The object is given up for destruction here, so callers return at once and touch nothing more of
// the item.
bool BattleItem::Reject(const std::string& why) {
    engine::Debug::LogError(core::Format("[{0}] {1}; the item is removed.", ClassName(), why));
    engine::Object::Destroy(gameObject());
    return false;
}

void BattleItem::OnNetworkInstantiate(const engine::rooms::MessageInfo& info) {
    // The stamp is in milliseconds and is read as unsigned: 4000 gives 4.0 seconds, and the bits
    // of -1 give 4294967.295 instead of a negative time.
    OnInstantiate(static_cast<double>(static_cast<std::uint32_t>(info.Timestamp)) / 1000.0);
}

void BattleItem::OnInstantiate(double timestamp) {
    instantiationTime = timestamp;
    // A weapon class has already stored its longer record by now. Parsing again as the base record
    // would replace it and lose the target and the aim point.
    if (!instantiationData)
        instantiationData = ParseRecord<InstantiationDataConsumable>(View());
    if (!instantiationData) {
        Reject("The spawn record lacks its owner or consumable");
        return;
    }
    consumableInfo = ConsumableInfo::GetInfo(instantiationData->ConsumableId);
    if (consumableInfo == nullptr) {
        Reject(core::Format("The consumable {0} is not in the catalogue", instantiationData->ConsumableId));
        return;
    }
    teamId = instantiationData->TeamId;
    // A missing owner is logged but does not reject the item, so later code must check the owner
    // before using it.
    owner = FindVehicle(instantiationData->OwnerId);
    if (!owner)
        engine::Debug::LogError(core::Format("[BattleItem] Can't find owner '{0}' for {1}, {2}",
                                             instantiationData->OwnerId, ClassName(), consumableInfo->name));
}

const VehicleController* BattleItem::SelectPowerContextVehicle(const VehicleController* target) const {
    if (consumableInfo == nullptr)
        return nullptr;
    switch (consumableInfo->powerContext) {
        case DamageCalcContext::Owner:
            return owner.get();
        case DamageCalcContext::Target:
            return target;
        default:
            return nullptr;
    }
}

// Fixed power needs no vehicle; Sum and Product without one give 0. The gain scales only the value
// in a Sum: with parameter 100, value 10 and gain 1.5 the result is 100 + 15 = 115. In a Product
// it scales the whole: with value 2 it is 1.5 * 200 = 300.
std::int32_t BattleItem::CalcPower(const VehicleController* target) const {
    if (consumableInfo == nullptr)
        return 0;
    const ConsumableInfo& info = *consumableInfo;
    const VehicleController* vehicle = SelectPowerContextVehicle(target);
    float gain = 1;
    // The gain is asked for the vehicle of the power context, so a Target context uses the crew of
    // the target, not that of the owner.
    if (GameDataOptions::isCrewsEnabled && vehicle != nullptr)
        if (std::optional<float> crewGain = crewItemGain(*vehicle, info.powerParameter))
            gain = *crewGain;
    float power = 0;
    using enum VehicleEffect::ModifierType;
    if (info.powerModifier == Fixed) {
        power = gain * info.powerValue;
    } else if (vehicle != nullptr) {
        const float parameter = vehicle->GetParameterForCalc(info.powerParameter);
        if (info.powerModifier == Sum)
            power = parameter + gain * info.powerValue;
        else if (info.powerModifier == Product)
            power = gain * (parameter * info.powerValue);
    }
    return static_cast<std::int32_t>(std::trunc(power));
}

void ConsumableWeapon::OnInstantiate(double timestamp) {
    auto record = ParseRecord<InstantiationDataConsumableWeapon>(View());
    if (!record) {
        Reject("The spawn record holds fewer than 4 elements of a weapon's layout");
        return;
    }
    // Has to be stored before the base call, which would otherwise parse the view's data with the
    // base layout.
    instantiationData = record;
    BattleItem::OnInstantiate(timestamp);
    // The base may have rejected the item over its consumable, in which case the target is not
    // looked up.
    if (!IsSetUp())
        return;
    // The target stays empty when no vehicle here has that id; the item is still set up.
    target = FindVehicle(record->AsConsumableWeapon()->TargetId);
    aimPointLocalToTarget = record->AsConsumableWeapon()->AimPointLocalToTarget;
}

// Keeps the same order as ConsumableWeapon: store the record, run the base, check IsSetUp, then
// resolve the target. Only the record class differs, and with it the array lengths it accepts.
void SuperWeapon::OnInstantiate(double timestamp) {
    auto record = ParseRecord<InstantiationDataSuperWeapon>(View());
    if (!record) {
        Reject("The spawn record is not a super weapon's");
        return;
    }
    instantiationData = record;
    BattleItem::OnInstantiate(timestamp);
    if (!IsSetUp())
        return;
    target = FindVehicle(record->AsSuperWeapon()->TargetId);
    aimPointLocalToTarget = record->AsSuperWeapon()->AimPointLocalToTarget;
}

// Changes no armour itself; it only sends the event. The receiver reads the array by position, so
// the order of the elements is part of the contract. A bot has no client of its own, hence the
// master.
void BattleItem::SendItemDamage(const VehicleController& victim, std::int32_t damage, std::int32_t attackerId,
                                GunShellInfo::ShellType shellType, engine::Vector3 position) {
    EventInfo_U taken(engine::rooms::Array{victim.PlayerId(), damage, attackerId,
                                           static_cast<std::int32_t>(shellType), std::int32_t{1},
                                           BattleValues::FromVector3(position)});
    if (victim.IsBot())
        Dispatcher::Send<EventId::TankTakesDamage>(taken, Dispatcher::EventTargetType::ToMaster);
    else
        Dispatcher::Send<EventId::TankTakesDamage>(taken, Dispatcher::EventTargetType::ToSpecific,
                                                   victim.PlayerId());
}
