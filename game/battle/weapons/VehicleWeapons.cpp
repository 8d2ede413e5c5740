#include <stdexcept>

#include "game/battle/VehicleController.h"

namespace {
// The rate of fire of the guided missile, which no record carries.
constexpr float DEFAULT_ROCKET_FIRE_RATE = 6;
}  // namespace

float VehicleController::GetROF(GunShellInfo::ShellType shellType) const {
    switch (shellType) {
        case GunShellInfo::ShellType::Usual:
            return ROF();
        case GunShellInfo::ShellType::Missile_SACLOS:
            return DEFAULT_ROCKET_FIRE_RATE;
        case GunShellInfo::ShellType::Flare:
            return FlareROF();
        default:
            throw std::out_of_range("shellType");
    }
}

float VehicleController::GetHeating(GunShellInfo::ShellType) const {
    return 0;
}

float VehicleController::GetCooling(GunShellInfo::ShellType) const {
    return 0;
}
