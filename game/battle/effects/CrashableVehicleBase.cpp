#include "game/battle/effects/CrashableVehicleBase.h"

#include "engine/base/Debug.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"

void CrashableVehicleBase::Awake() {
    vehicleController = GetComponent<VehicleController>();
    Dispatcher::Subscribe<EventId::TankKilled, &CrashableVehicleBase::OnTankKilled>(this, EVENT_PRIORITY);
}

void CrashableVehicleBase::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankKilled, &CrashableVehicleBase::OnTankKilled>(this);
}

bool CrashableVehicleBase::IsKillOfThisVehicle(const EventInfo_III& info) const {
    const VehicleController* vehicle = vehicleController.get();
    if (vehicle == nullptr || info.int1 != vehicle->PlayerId())
        return false;
    const int sender = Dispatcher::Sender();
    if (VehicleController::FromThisClient(sender) || sender == vehicle->OwnerId())
        return true;
    engine::Debug::LogWarning(core::Format(
        "[Wreck] Dropped TankKilled of vehicle {0} from actor {1}, who does not own it.", info.int1, sender));
    return false;
}

bool CrashableVehicleBase::IsLocalPlayers(int playerId) const {
    const VehicleController* vehicle = vehicleController.get();
    return vehicle != nullptr && playerId == vehicle->PlayerId() &&
           playerId == BattleController::MyPlayerId();
}

void CrashableVehicleBase::OnTankKilled(EventInfo_III& info) {
    if (IsKillOfThisVehicle(info) && IsLocalPlayers(info.int1))
        Dispatcher::Send<EventId::DeathAnimationDone>();
}
