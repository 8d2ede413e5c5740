#pragma once

#include "game/battle/effects/CrashableVehicleAnimated.h"

// A space ship's wreck: at the kill it takes the ship's place and plays its fall, which the owner's ship
// follows.
class CrashableVehicleSpaceship : public CrashableVehicleAnimated {
public:
    void Crash() override;
    void Restore() override;
    void Update() override;
};
