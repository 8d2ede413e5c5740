#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"

class VehicleController;

// A vehicle's wreck behaviour, one kind per vehicle kind: it shows the wreck on every client when the
// vehicle is killed, and tells the local client when the death presentation of its own vehicle is over.
class CrashableVehicleBase : public engine::Script {
public:
    static constexpr int EVENT_PRIORITY = 3;

    VehicleController* Vehicle() const { return vehicleController.get(); }

    void Awake() override;
    void OnDestroy() override;

protected:
    // The own vehicle's death presentation is over at the kill itself.
    virtual void OnTankKilled(EventInfo_III& info);
    // A kill of this vehicle that the battle takes (`VehicleController::AcceptedKillVictim`): a peer can't
    // sink others, and a wreck sinks for no kill that the battle drops.
    bool IsKillOfThisVehicle(const EventInfo_III& info) const;
    // This vehicle and the local player's.
    bool IsLocalPlayers(int playerId) const;

    engine::Ref<VehicleController> vehicleController;
};
