#include "game/battle/vehicles/ground/TankControllerVM.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(TankControllerVM, "TankControllerVM");

void TankControllerVM::Fields(engine::FieldVisitor& f) {
    TankController::Fields(f);
    f("idleSound", idleSound);
    f("accelerationSound", accelerationSound);
    f("trackSound", trackSound);
    f("reverseSound", reverseSound);
    f("reloadingSound", reloadingSound);
}
