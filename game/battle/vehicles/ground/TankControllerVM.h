#pragma once

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "game/battle/vehicles/ground/TankController.h"

// The modern-tank title's tank, as far as its sound controller reads it: the clips of its template and its
// smoothed turning axis.
class TankControllerVM : public TankController {
public:
    engine::Ref<engine::AudioClip> idleSound;
    engine::Ref<engine::AudioClip> accelerationSound;
    engine::Ref<engine::AudioClip> trackSound;
    engine::Ref<engine::AudioClip> reverseSound;
    engine::Ref<engine::AudioClip> reloadingSound;
    float xAxisAcceleration = 0.0F;

    virtual float XAxisAcceleration() { return xAxisAcceleration; }

    // The title's sound controller owns the engine and the turret sounds.
    void SetEngineAudio() override {}
    void SetTurretAudio() override {}
    void SetEngineNoise(float /*t*/) override {}

    void Fields(engine::FieldVisitor& f) override;
};
