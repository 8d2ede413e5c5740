/*
 * Hands the camera distance of a hangar vehicle to the engine's field visitor by name.
 */
#include "game/hangar/HangarVehicleCamParams.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(HangarVehicleCamParams, "HangarVehicleCamParams");

void HangarVehicleCamParams::Fields(engine::FieldVisitor& f) {
    f("minDistanceToVehicle", minDistanceToVehicle);
}
