/*
 * Prepares a ship's wreck and starts its crash at the kill. Awake schedules two later steps, one
 * binding the wreck to its player and one dressing it in the hull's materials. Unlike the animated
 * wrecks, it reports the own death as over at the kill itself, without waiting for the wreck.
 */
#include "game/battle/effects/CrashableVehicleShip.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BodyMain.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/effects/CrashTransformVehicle.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(CrashableVehicleShip, "CrashableVehicleShip");

void CrashableVehicleShip::Awake() {
    CrashableVehicleSinking::Awake();
    // The vehicle's battle record is filled after it is created.
    Invoke(
        "InitCrashObject", [this] { InitCrashObject(); }, INIT_CRASH_OBJECT_DELAY);
    Invoke(
        "InitMaterial", [this] { InitMaterial(); }, INIT_MATERIAL_DELAY);
}

void CrashableVehicleShip::InitMaterial() {
    const VehicleController* vehicle = vehicleController.get();
    const ::VehicleParameters* parameters = vehicle != nullptr ? vehicle->VehicleParameters() : nullptr;
    // With any of these missing the wreck keeps its own materials; the empty check also guards the
    // back() call below.
    if (parameters == nullptr || parameters->bodyMains.empty() || !crashObject)
        return;
    // The last body in the list counts as the hull.
    const BodyMain* body = parameters->bodyMains.back().get();
    auto* hull = body != nullptr ? dynamic_cast<engine::MeshRenderer*>(body->renderer.get()) : nullptr;
    auto* wreck = crashObject->GetComponentInChildren<engine::MeshRenderer>(true);
    if (hull == nullptr || wreck == nullptr)
        return;
    // What the hull draws with now, slot by slot, without making it copies of its own.
    wreck->SetSharedMaterials(hull->drawnMaterials());
    // materials() gives the wreck its own copies of what was just shared, so the damage value
    // doesn't show on the live hull.
    for (engine::Material* material : wreck->materials())
        if (material != nullptr)
            material->SetFloat(DAMAGE_PROPERTY, DAMAGE_AMOUNT);
}

void CrashableVehicleShip::OnTankKilled(EventInfo_III& info) {
    if (!IsKillOfThisVehicle(info))
        return;
    Crash();
    if (IsLocalPlayers(info.int1))
        Dispatcher::Send<EventId::DeathAnimationDone>();
}
