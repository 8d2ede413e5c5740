#pragma once

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "game/battle/vehicles/ground/TankController.h"

// The wheeled-tank title's tank, as far as its sound controller reads it: the reload clips of its template
// and its speed.
class TankControllerGH : public TankController {
public:
    engine::Ref<engine::AudioClip> reloadingSound;
    engine::Ref<engine::AudioClip> machinegunReloadingSound;
    engine::Ref<engine::AudioClip> agsReloadingSound;
    engine::Ref<engine::AudioClip> atgwReloadingSound;
    // Signed, in km/h.
    float speedKmH = 0.0F;

    // The title's sound controller owns the engine and the turret sounds.
    void SetEngineAudio() override {}
    void SetTurretAudio() override {}
    void SetEngineNoise(float /*t*/) override {}

    void Fields(engine::FieldVisitor& f) override;
};
