#include "game/battle/effects/CrashableVehicleBase.h"

#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

void CrashableVehicleBase::Awake() {
    vehicleController = GetComponent<VehicleController>();
    Dispatcher::Subscribe<EventId::TankKilled, &CrashableVehicleBase::OnTankKilled>(this, EVENT_PRIORITY);
}

void CrashableVehicleBase::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankKilled, &CrashableVehicleBase::OnTankKilled>(this);
}

bool CrashableVehicleBase::IsKillOfThisVehicle(const EventInfo_III& info) const {
    const VehicleController* vehicle = vehicleController.get();
    // The battle controller tells of a forged kill.
    return vehicle != nullptr && info.int1 == vehicle->PlayerId() &&
           VehicleController::AcceptedKillVictim(info, Dispatcher::Sender(), false) == vehicle;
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
