#pragma once

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/battle/effects/CrashTransformVehicle.h"
#include "game/core/bus/fwd.h"

class VehicleController;

// A vehicle's wreck behaviour, one kind per vehicle kind: it shows the wreck on every client when the
// vehicle is killed, and tells the local client when the death presentation of its own vehicle is over.
// The wreck model rides hidden under the vehicle until the kill.
class CrashableVehicleBase : public engine::Script {
public:
    static constexpr int EVENT_PRIORITY = 3;

    VehicleController* Vehicle() const { return vehicleController.get(); }
    CrashTransformVehicle* CrashObject() const { return crashObject.get(); }

    virtual void Crash() = 0;
    virtual void Restore() = 0;

    // The wreck learns its player from the vehicle's battle record.
    void InitCrashObject();

    void Awake() override;
    void OnDestroy() override;

protected:
    // The own vehicle's death presentation is over at the kill itself.
    virtual void OnTankKilled(EventInfo_III& info);
    virtual void OnTankRespawned(EventInfo_I& info);
    // Restores the own vehicle's wreck.
    virtual void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    // A kill of this vehicle that the battle takes (`VehicleController::AcceptedKillVictim`): a peer can't
    // sink others, and a wreck sinks for no kill that the battle drops.
    bool IsKillOfThisVehicle(const EventInfo_III& info) const;
    // This vehicle and the local player's.
    bool IsLocalPlayers(int playerId) const;
    void SendDeathAnimationDoneIfLocal();
    int VehiclePlayerId() const;

    // Leaves the vehicle for the scene where it stands, shown, on the layer, every mesh drawn.
    void DetachCrashObject(int layer);
    // Back hidden under the vehicle at its place; true when it was shown.
    bool PutBackCrashObject();
    bool IsDetached() const;
    static void SetLayerAll(engine::GameObject& root, int layer);

    engine::Ref<VehicleController> vehicleController;
    engine::Ref<CrashTransformVehicle> crashObject;
    engine::Vector3 initialLocalPosition;
    engine::Quaternion initialLocalRotation;
    engine::Ref<engine::Transform> initialParent;
};
