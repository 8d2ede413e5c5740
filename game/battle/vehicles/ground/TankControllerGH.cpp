#include "game/battle/vehicles/ground/TankControllerGH.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(TankControllerGH, "TankControllerGH");

void TankControllerGH::Fields(engine::FieldVisitor& f) {
    TankController::Fields(f);
    f("reloadingSound", reloadingSound);
    f("machinegunReloadingSound", machinegunReloadingSound);
    f("agsReloadingSound", agsReloadingSound);
    f("atgwReloadingSound", atgwReloadingSound);
}
