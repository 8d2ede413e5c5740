#pragma once

#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "game/battle/vehicles/air/FlightController.h"

// The space-ship title's ship, as far as its sound controller reads it: the contact and grinding clips of
// its template.
class SpaceshipController : public FlightController {
public:
    std::vector<engine::Ref<engine::AudioClip>> defaultCollisionEnterSounds;
    std::vector<engine::Ref<engine::AudioClip>> defaultCollisionExitSounds;
    std::vector<engine::Ref<engine::AudioClip>> shipCollisionSounds;
    std::vector<engine::Ref<engine::AudioClip>> frictionSounds;

    // The title's sound controller owns the engine and the turret sounds.
    void SetEngineAudio() override {}
    void SetTurretAudio() override {}
    void SetEngineNoise(float /*t*/) override {}

    void Fields(engine::FieldVisitor& f) override;
};
