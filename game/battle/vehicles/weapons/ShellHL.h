#pragma once

#include "game/battle/vehicles/weapons/Shell.h"

// The gunship's shell: it flies on through decoy flares that stand alone in its path, and another client's
// copy gives up following a target it has passed.
class ShellHL : public Shell {
public:
    bool CheckIfHitSomething() override;

protected:
    void FollowTarget(const VehicleController& homing) override;
};
