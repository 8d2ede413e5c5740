/*
 * Tracks one weapon's reload and heat as two progress values. Each frame the update cools the
 * weapon and, while it is not loaded, adds the frame's share of the reload time; reaching 1 sets
 * the flag and, on the local player's vehicle, announces it. A shot clears the flag and adds heat,
 * and IsReady weighs both.
 */
#include "game/battle/vehicles/weapons/Weapon.h"

#include <algorithm>
#include <limits>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/NonConsumableInfo.h"

Weapon::Weapon(VehicleController& vehicleController, GunShellInfo::ShellType shellType)
    : shellType(shellType), vehicleController(&vehicleController) {}

// The order matters: IsOverheat sends an event when it answers true, so asking it first would
// announce overheating during the reload.
bool Weapon::IsReady() {
    return IsReloaded() && !IsOverheat();
}

bool Weapon::IsOverheat() {
    if (!vehicleController->IsMain())
        return false;
    // The next shot's heat must still fit below 1. With 0.4 a shot the limit is 0.6: heat 0.4 may
    // fire, 0.8 may not.
    if (heatingProgress <= 1 - vehicleController->GetHeating(shellType))
        return false;
    EventInfo_I info(static_cast<int>(shellType));
    Dispatcher::Send<EventId::WeaponOverheated>(info);
    return true;
}

float Weapon::ReloadingTimeSeconds() {
    if (GameData::IsGame(Game::SkyLancer) && shellType == GunShellInfo::ShellType::Missile_SACLOS) {
        // The value is cached per weapon once an entry with id 2 is found; until then each call
        // searches again and uses the rate of fire below.
        if (cashedReload != NOT_CACHED)
            return cashedReload;
        if (const auto& infos = GameData::nonConsumableInfos) {
            for (const auto& [id, info] : *infos) {
                if (info.id == 2) {
                    cashedReload = info.reloadTime;
                    return cashedReload;
                }
            }
        }
    }
    // A rate of 120 gives 0.5 s; a rate of 0 gives infinity, which the update relies on.
    return FIRE_RATE_SECONDS / vehicleController->GetROF(shellType);
}

void Weapon::UpdateReloadingProgress() {
    const float deltaTime = engine::Time::deltaTime();
    // Cooling comes before the early return, so a loaded weapon cools too.
    heatingProgress =
        std::clamp(heatingProgress - vehicleController->GetCooling(shellType) * deltaTime, 0.0F, 1.0F);
    if (isReloaded)
        return;
    const float reloadTime = ReloadingTimeSeconds();
    reloadingProgress += deltaTime / reloadTime;
    // A weapon loaded at spawn with no rate of fire (a vehicle without flares) is not stuck: no warning.
    const bool stopped = reloadTime == std::numeric_limits<float>::infinity() && reloadingProgress < 1;
    if (stopped && !zeroRateLogged)
        engine::Debug::LogWarning(
            core::Format("[Weapon] Vehicle {0} has a rate of fire of 0 for {1}: the weapon does not reload.",
                         vehicleController->PlayerId(), shellType));
    zeroRateLogged = stopped;
    if (reloadingProgress < 1)
        return;
    // Set before the event is sent, so a handler that asks already finds the weapon loaded.
    isReloaded = true;
    if (vehicleController->IsMain()) {
        EventInfo_I info(static_cast<int>(shellType));
        Dispatcher::Send<EventId::WeaponReloaded>(info);
    }
}

void Weapon::InstantReload() {
    reloadingProgress = 1;
    heatingProgress = 0;
}

// minProgress gives the reload a head start; at 1 the next update completes it. Heat may pass 1
// here until that update clamps it.
void Weapon::RegisterShot(float minProgress) {
    isReloaded = false;
    reloadingProgress = minProgress;
    heatingProgress += vehicleController->GetHeating(shellType);
}
