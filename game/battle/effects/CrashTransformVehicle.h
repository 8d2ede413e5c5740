#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/core/bus/fwd.h"

class VehicleController;

// The wreck model a vehicle carries hidden until its kill. Detached, it outlives the vehicle's object and
// goes when its player leaves the battle.
class CrashTransformVehicle : public engine::Script {
public:
    // The wreck's turret, turned as the live vehicle's was; optional.
    engine::Ref<engine::Transform> turret;

    // Learns its player from the vehicle's battle record.
    void Init(const VehicleController& vehicle);
    int PlayerId() const { return playerId; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTankLeftTheGame(EventInfo_I& info);

    int playerId = 0;
};
