#include "game/battle/vehicles/air/SpaceshipController.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(SpaceshipController, "SpaceshipController");

void SpaceshipController::Fields(engine::FieldVisitor& f) {
    FlightController::Fields(f);
    f("defaultCollisionEnterSounds", defaultCollisionEnterSounds);
    f("defaultCollisionExitSounds", defaultCollisionExitSounds);
    f("shipCollisionSounds", shipCollisionSounds);
    f("frictionSounds", frictionSounds);
}
