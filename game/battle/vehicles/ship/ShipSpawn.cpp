/*
 * Runs the base spawn to its end as a nested coroutine, then completes the ship's own set-up and
 * announces it on the event bus.
 */
#include "game/battle/vehicles/ship/ShipSpawn.h"

#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/ship/ShipTuning.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/VariablesCollectionData.h"

ShipSpawn::ShipSpawn(ShipController& ship) : VehicleSpawn(ship), ship(ship) {}

engine::Routine ShipSpawn::Routine() {
    co_yield VehicleSpawn::Routine();
    // The ship can be destroyed while the base's routine is still under way, and nothing below may
    // touch it then.
    if (ship.IsDestroyed())
        co_return;
    if (ship.IsMain())
        ShipController::initGearIndicator(
            ship_tuning::Tuning(ship.VariablesCD(), VariablesCollectionRangeEnum::CountGear));
    ship.SetUpView();
    ship.SetAutoAiming();
    // A ship announces its own arrival; bots arrive without it.
    if (!ship.IsBot()) {
        EventInfo_I joined(ship.PlayerId());
        Dispatcher::Send<EventId::TankJoinedBattle>(joined);
    }
}
