/*
 * Watches a trigger volume and forces a respawn of a vehicle that enters it, provided this client
 * owns that vehicle.
 */
#include "game/battle/props/TankUnderground.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(TankUnderground, "TankUnderground");

void TankUnderground::Start() {
    engine::Debug::Log(
        core::Format("[TankUnderground] {0} guards the map from below.", gameObject()->name()));
}

void TankUnderground::OnTriggerEnter(engine::Collider* other) {
    // The collider may sit on a child of the vehicle, so the parents are searched too; anything
    // without a vehicle above it is ignored.
    VehicleController* vehicle = other ? other->GetComponentInParent<VehicleController>() : nullptr;
    if (vehicle == nullptr || !vehicle->IsMine())
        return;
    engine::Debug::Log(
        core::Format("[TankUnderground] Vehicle {0} fell below the map; it respawns.", vehicle->PlayerId()));
    vehicle->MakeRespawnForced(false);
}
