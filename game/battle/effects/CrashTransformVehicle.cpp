/*
 * Ties a wreck model to a player id, so that it can destroy itself when that player leaves the
 * battle, wherever it then hangs in the scene. Init copies the id from the vehicle's data, and the
 * subscription lasts from Awake to OnDestroy.
 */
#include "game/battle/effects/CrashTransformVehicle.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/TankData.h"
#include "game/battle/effects/CrashableVehicleBase.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(CrashTransformVehicle, "CrashTransformVehicle");

void CrashTransformVehicle::Init(const VehicleController& vehicle) {
    if (vehicle.data)
        playerId = vehicle.data->playerId;
}

void CrashTransformVehicle::Awake() {
    Dispatcher::Subscribe<EventId::TankLeftTheGame, &CrashTransformVehicle::OnTankLeftTheGame>(
        this, CrashableVehicleBase::EVENT_PRIORITY);
}

void CrashTransformVehicle::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &CrashTransformVehicle::OnTankLeftTheGame>(this);
}

void CrashTransformVehicle::OnTankLeftTheGame(EventInfo_I& info) {
    // An id of 0 means that no player was learned yet; such a wreck ignores every departure, even
    // one carrying 0.
    if (playerId != 0 && info.int1 == playerId)
        engine::Object::Destroy(gameObject());
}

void CrashTransformVehicle::Fields(engine::FieldVisitor& f) {
    f("turret", turret);
}
