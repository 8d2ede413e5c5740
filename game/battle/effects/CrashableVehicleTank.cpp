/*
 * Readies a tank's wreck on waking and sinks it when this tank is killed; the base handler is
 * passed other vehicles' kills as well.
 */
#include "game/battle/effects/CrashableVehicleTank.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(CrashableVehicleTank, "CrashableVehicleTank");

void CrashableVehicleTank::Awake() {
    CrashableVehicleSinking::Awake();
    InitCrashObject();
}

void CrashableVehicleTank::OnTankKilled(EventInfo_III& info) {
    if (IsKillOfThisVehicle(info))
        Crash();
    CrashableVehicleSinking::OnTankKilled(info);
}
