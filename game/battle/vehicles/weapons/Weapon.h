#pragma once

#include "game/battle/vehicles/weapons/GunShellInfo.h"

class VehicleController;

// The reload and heat of one shell kind of one vehicle. The vehicle advances it every frame, asks IsReady
// before a shot and registers the shot after it; its rate of fire, heating and cooling come from the vehicle.
class Weapon {
public:
    // Rates of fire are shots per minute.
    static constexpr float FIRE_RATE_SECONDS = 60;
    static constexpr float NOT_CACHED = -10000;

    Weapon(VehicleController& vehicleController, GunShellInfo::ShellType shellType);

    GunShellInfo::ShellType ShellType() const { return shellType; }
    // Overheat is only asked once reloaded.
    bool IsReady();
    bool IsReloaded() const { return isReloaded; }
    // Only the local player's own vehicle overheats; each true answer announces it.
    bool IsOverheat();
    float HeatingProgress() const { return heatingProgress; }
    // Not capped: a long frame can leave it above 1.
    float ReloadingProgress() const { return reloadingProgress; }
    float ReloadingTimeSeconds();
    float ReloadRemainingSeconds() { return ReloadingTimeSeconds() * (1 - reloadingProgress); }

    void UpdateReloadingProgress();
    // The reloaded flag is left for the next update, which completes the reload and announces it.
    void InstantReload();
    void RegisterShot(float minProgress = 0);

private:
    GunShellInfo::ShellType shellType;
    VehicleController* vehicleController;
    float cashedReload = NOT_CACHED;
    bool isReloaded = false;
    float reloadingProgress = 0;
    float heatingProgress = 0;
    // A rate of fire of 0 stops the reload for good; it is told once until the rate comes back.
    bool zeroRateLogged = false;
};
