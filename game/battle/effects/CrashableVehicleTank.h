#pragma once

#include "game/battle/effects/CrashableVehicleSinking.h"
#include "game/data/Layer.h"

// A tank's wreck: at the kill it leaves the tank for the scene and sinks into the ground, without turning,
// until the tank respawns.
class CrashableVehicleTank : public CrashableVehicleSinking {
public:
    static constexpr float DESCENDING_SPEED = 0.33F;
    static constexpr float DESCENDING_DEPTH = 3.5F;
    static constexpr float DISTANCE_COMPARISON_ACCURACY = 0.01F;

    CrashableVehicleTank() : CrashableVehicleSinking(SINKING) {}

    void Awake() override;

protected:
    void OnTankKilled(EventInfo_III& info) override;

private:
    static constexpr Sinking SINKING{DESCENDING_SPEED,
                                     DESCENDING_DEPTH,
                                     0,
                                     DISTANCE_COMPARISON_ACCURACY,
                                     Halvo::Constants::Layer::DEFAULT,
                                     false,
                                     true};
};
