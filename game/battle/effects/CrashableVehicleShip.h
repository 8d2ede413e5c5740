#pragma once

#include "game/battle/effects/CrashableVehicleSinking.h"
#include "game/data/Layer.h"

// A ship's wreck: at the kill the hidden wreck model leaves the ship for the scene and sinks, rolling
// slowly, to 10 units below where it was, and lies there until the ship respawns.
class CrashableVehicleShip : public CrashableVehicleSinking {
public:
    static constexpr float DESCENDING_SPEED = 0.33F;
    static constexpr float DESCENDING_DEPTH = 10.0F;
    static constexpr float ROTATION_SPEED = 3.0F;
    static constexpr float DISTANCE_COMPARISON_ACCURACY = 0.01F;
    static constexpr float INIT_CRASH_OBJECT_DELAY = 1.0F;
    static constexpr float INIT_MATERIAL_DELAY = 0.5F;
    static constexpr float DAMAGE_AMOUNT = 0.9F;
    static constexpr const char* DAMAGE_PROPERTY = "_Damage";

    CrashableVehicleShip() : CrashableVehicleSinking(SINKING) {}

    // The wreck takes the hull's look, as copies of its own with the damage shown: the hull's materials may
    // be shared by every ship of the kind.
    void InitMaterial();

    void Awake() override;

protected:
    void OnTankKilled(EventInfo_III& info) override;

private:
    static constexpr Sinking SINKING{DESCENDING_SPEED,
                                     DESCENDING_DEPTH,
                                     ROTATION_SPEED,
                                     DISTANCE_COMPARISON_ACCURACY,
                                     Halvo::Constants::Layer::IGNORE_SHOOT,
                                     true,
                                     false};
};
