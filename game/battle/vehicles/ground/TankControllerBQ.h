#pragma once

#include "game/battle/vehicles/ground/TankController.h"
#include "game/core/time/Timer.h"

// The animal title's vehicle, as far as the title's battle items read it: hidden from its enemies while an
// invisibility effect runs on it, and immune to damage while its immortality countdown runs.
class TankControllerBQ : public TankController {
public:
    Halvo::Timer::Timer timerImmortal{0};

    bool InvisibilityEffect() const { return invisibilityEffect; }
    void SetInvisibilityEffect(bool value) { invisibilityEffect = value; }
    bool IsImmortal() const { return timerImmortal.IsTicked(); }

private:
    bool invisibilityEffect = false;
};
