#pragma once

#include <string_view>

#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "game/battle/effects/CrashableVehicleBase.h"
#include "game/core/tools/Hook.h"

// A wreck that sinks from where the vehicle died and lies there until the vehicle comes back: the ship's
// and the tank's.
class CrashableVehicleSinking : public CrashableVehicleBase {
public:
    struct Sinking {
        float speed;
        float depth;
        // Degrees per second about the wreck's own forward axis.
        float rollSpeed;
        float accuracy;
        std::string_view layer;
        // The wreck takes the vehicle's layer again when it goes back.
        bool restoresLayers;
        // A wreck without a turret link is a fault of the vehicle's template.
        bool warnsWithoutTurret;
    };

    static constexpr const char* NO_TURRET_WARNING = "Не навешен CrashTransformVehicle.turret!";

    // Hides the body kit's special objects while the wreck shows and brings them back with the vehicle; the
    // body kit is above the battle. Nothing until connected.
    static inline core::Hook<void(engine::GameObject& vehicle, bool active)> setSpecialObjectsActive{
        "CrashableVehicleSinking::setSpecialObjectsActive", [](engine::GameObject&, bool) {}};

    explicit CrashableVehicleSinking(const Sinking& sinking) : sinking(sinking) {}

    void Crash() override;
    void Restore() override;
    void Update() override;

    bool IsDescending() const { return isDescending; }
    engine::Vector3 Destination() const { return destination; }

protected:
    void SetActiveOtherObjects(bool active);

private:
    const Sinking& sinking;
    bool isDescending = false;
    engine::Vector3 destination;
};
